// A school's timings checked as they are entered, in a real browser at a
// desktop's and a phone's width: a timing an hour from its site's
// predicted contact is saved with a warning that names local time and the
// time in UT, one within a minute gets none, decimal commas are taken in
// the forms, and the site page shows each timing beside its prediction and,
// once the live result has it, its residual.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import * as harness from './harness.mjs';
import { desktop, examples, phone, submitForm, tableRows, waitMs } from './harness.mjs';

// Graz, 47.0707 N, 15.4395 E, 350 m, typed with decimal commas: its
// contacts of 2004 are the almanac's (transit-almanac --site
// 47.0707,15.4395 --height 350 2004-06-08): II 05:39:35.6 and IV
// 11:23:12.1 UT.  The warnings' times are worked by hand from the entries.
const graz = { latitude: '47,0707', longitude: '15,4395', height: '350' };
const hourLate = 'an hour later than predicted for your site: local time? ' +
  'In UT that is 11:23:07.3.';

let folder;
let running;
let base;
let browser;

// The first rows of the example campaign of 2004, posted through the API,
// so that the live result has a fit and each timing a residual.
async function seedCampaign(count) {
  const lines = readFileSync(join(examples, 'campaign-2004-venus-timings.csv'), 'utf8')
    .split('\n').filter((line) => line !== '' && !line.startsWith('#'));
  const names = lines[0].split(',');
  const keys = new Map();
  let posted = 0;
  for (const line of lines.slice(1, count + 1)) {
    const values = line.split(',');
    const row = Object.fromEntries(names.map((name, i) => [name, values[i]])
      .filter(([, value]) => value !== undefined && value !== ''));
    if (!keys.has(row.observer)) {
      const site = { observer: row.observer, latitude: row.latitude, longitude: row.longitude };
      if (row.height !== undefined) site.height = row.height;
      const answer = await harness.ask(base, 'POST', '/api/sites', JSON.stringify(site));
      keys.set(row.observer, answer.status === 201 ? JSON.parse(answer.body).key : '');
    }
    const answer = await harness.ask(base, 'POST', '/api/entries', JSON.stringify(row),
      keys.get(row.observer));
    if (answer.status === 201) posted += 1;
  }
  return posted;
}

before(async () => {
  folder = harness.makeFolder();
  const db = join(folder, 'campaign.db');
  harness.initCampaign(db, { date: '2004-06-08', planet: 'venus', kind: 'timings',
    title: 'Schools 2004' });
  running = await harness.startServer(db);
  base = running.base;
  browser = await harness.launchBrowser();
  assert.ok(await seedCampaign(60) > 50);
});

after(async () => {
  if (browser) await browser.close();
  const end = await harness.stopServer(running);
  harness.removeFolder(folder);
  assert.deepEqual(end, { code: 0, signal: null },
    `SIGTERM did not end it cleanly: ${running && running.stderr()}`);
});

// The row of the site page's entries of the entry named on the receipt.
async function savedRow(page) {
  const receipt = await page.$eval('#receipt', (p) => p.textContent);
  const id = receipt.match(/^Entry (\d+) is saved\./)[1];
  const rows = await tableRows(page, 'entries');
  return { id, cells: rows.find((cells) => cells[0] === id) };
}

async function warningText(page) {
  return page.$eval('#warning', (p) => p.textContent).catch(() => null);
}

// Waits (bounded) until the live result has reduced the entry, and returns
// it as GET /api/entries gives it.
async function reduced(id) {
  const deadline = Date.now() + waitMs;
  for (;;) {
    const { entries } = await harness.getJson(base, '/api/entries');
    const entry = entries.find((e) => e.id === Number(id));
    if (entry && entry.residual !== null) return entry;
    assert.ok(Date.now() < deadline, `entry ${id} is not reduced: ${JSON.stringify(entry)}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

for (const [width, viewport] of [['desktop', desktop], ['phone', phone]]) {
  test(`at a ${width}'s width, a timing an hour late is saved with a warning`, async () => {
    const page = await harness.newPage(browser, { javaScript: false, viewport });
    await harness.registerSite(page, base, `BG Graz, ${width}`, graz);
    // The decimal commas of the registration are stored as points.
    const where = await page.$eval('body', (body) => body.textContent);
    assert.match(where, /Latitude 47\.0707, longitude 15\.4395, height 350 m\./);

    const late = await submitForm(page, '/entries', { contact: 'IV', time: '12:23:07,3' });
    assert.equal(late.status(), 200);
    const { id, cells } = await savedRow(page);
    assert.equal(await warningText(page),
      `Entry ${id}: ${hourLate} It is saved as given: correct it if so.`);
    assert.deepEqual(cells.slice(0, 4), ['1', 'contact IV at 12:23:07.3 UT', '11:23:12.1 UT',
      `+3595.2 s${hourLate}`].map((text, i) => (i === 0 ? id : text)));

    // 4.5 s after its prediction, with a decimal comma: no warning.
    const close = await submitForm(page, '/entries', { contact: 'II', time: '05:39:40,1' });
    assert.equal(close.status(), 200);
    assert.equal(await warningText(page), null);
    const second = await savedRow(page);
    assert.deepEqual(second.cells.slice(1, 4),
      ['contact II at 05:39:40.1 UT', '05:39:35.6 UT', '+4.5 s']);

    // Once reduced, the live residual and status stand beside the entry.
    const entry = await reduced(id);
    await harness.open(page, base, '/site');
    const now = (await tableRows(page, 'entries')).find((row) => row[0] === id);
    assert.equal(now[4], `${entry.residual.toFixed(1)} s`);
    assert.equal(now[5], entry.status);
    assert.match(entry.status, /^rejected: /);
    await page.close();
  });
}

test('a field that is still no number is refused beside it, as typed', async () => {
  const page = await harness.newPage(browser, { javaScript: false, viewport: phone });
  await harness.registerSite(page, base, 'BG Graz, typo', graz);
  const bad = await submitForm(page, '/entries', { contact: 'III', time: '11:03,57,5' });
  assert.equal(bad.status(), 400);
  assert.equal(await harness.errorBeside(page, 'time'),
    '"11:03,57,5" is not a time of day hh:mm:ss, with up to 6 decimals of a second');
  assert.equal(await harness.fieldValue(page, 'time'), '11:03,57,5');
  await page.close();
});
