// The organiser's page in a real browser, without JavaScript: 170 entries
// of the example campaign of 2004 and two sites that entered nothing; the
// page's choices (status, contact, site, reason, order) pick and order the
// entries, a Reject carries the reason typed beside it into the page and
// the export, and the sites without an entry have a table of their own,
// at a desktop's width and a phone's.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import * as harness from './harness.mjs';
import { desktop, phone, submitForm, tableRows, waitMs } from './harness.mjs';

const entriesPosted = 170;
// Sites registered with no entry, at their schools' coordinates.
const silentSites = [
  { observer: 'BG Graz', latitude: '47.0707', longitude: '15.4395' },
  { observer: 'Lagos Academy', latitude: '6.5244', longitude: '3.3792' },
];

let folder;
let running;
let base;
let token;
let browser;

const ask = (method, path, body, key) => harness.ask(base, method, path, body, key);

const exampleRows = () => harness.exampleRows('campaign-2004-venus-timings.csv');

async function register(site) {
  const answer = await ask('POST', '/api/sites', JSON.stringify(site));
  return answer.status === 201 ? JSON.parse(answer.body).key : '';
}

// Waits until the live result has reduced every change committed.
async function caughtUp() {
  const deadline = Date.now() + waitMs;
  for (;;) {
    const result = await harness.getJson(base, '/api/result');
    if (result.revision === result.database_revision) return result;
    assert.ok(Date.now() < deadline, 'the result did not catch up');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

before(async () => {
  folder = harness.makeFolder();
  const db = join(folder, 'organiser.db');
  token = harness.initCampaign(db, {
    date: '2004-06-08', planet: 'venus', kind: 'timings', title: 'Schools 2004',
  });
  running = await harness.startServer(db);
  base = running.base;
  const keys = new Map();
  let posted = 0;
  for (const row of exampleRows()) {
    if (posted === entriesPosted) break;
    if (!keys.has(row.observer)) {
      keys.set(row.observer, await register({
        observer: row.observer, latitude: row.latitude, longitude: row.longitude, height: row.height,
      }));
    }
    const answer = await ask('POST', '/api/entries', JSON.stringify(row), keys.get(row.observer));
    // A row whose observer stands at another site (a sign's slip) is refused.
    if (answer.status === 201) posted += 1;
  }
  for (const site of silentSites) assert.notEqual(await register(site), '');
  await caughtUp();
  browser = await harness.launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  await harness.stopServer(running);
  if (running) assert.equal(running.stderr(), '');
  harness.removeFolder(folder);
});

// The organiser's page in a fresh browser page, its session opened by the
// secret link.
async function organiserPage(viewport = desktop) {
  const page = await harness.newPage(browser, { javaScript: false, viewport });
  const response = await page.goto(`${base}/organiser?token=${token}`);
  assert.equal(response.status(), 200);
  assert.equal(new URL(page.url()).pathname, '/organiser');
  return page;
}

// The entries table's rows as objects of its columns.
async function entryRows(page) {
  const rows = await tableRows(page, 'entries');
  const header = rows[0];
  return rows.slice(1).map((cells) => Object.fromEntries(header.map((name, i) => [name, cells[i]])));
}

async function shownCount(page) {
  return page.$eval('#shown', (p) => p.textContent);
}

test('the choices pick the entries the API lists, and keep them in the address', async () => {
  const page = await organiserPage();
  const all = (await harness.getJson(base, '/api/entries')).entries;
  assert.equal(all.length, entriesPosted);
  assert.equal(await shownCount(page), `${entriesPosted} of ${entriesPosted} entries shown.`);

  // The form sends every field, the empty ones too; the page's address
  // holds only the choices made.
  await submitForm(page, '/organiser', { status: 'rejected' });
  assert.equal(new URL(page.url()).search, '?status=rejected');
  const rejected = all.filter((e) => e.status.startsWith('rejected: ')).map((e) => String(e.id));
  assert.ok(rejected.length > 0, 'the example has gross errors');
  assert.deepEqual((await entryRows(page)).map((row) => row.entry), rejected);

  // The status's choice stays made while another is added.
  await submitForm(page, '/organiser', { contact: 'II', site: 'vienna' });
  assert.equal(new URL(page.url()).search, '?status=rejected&contact=II&site=vienna');
  assert.equal(await page.$eval('#filter-status', (s) => s.value), 'rejected');
  const expected = all.filter((e) => e.status.startsWith('rejected: ') && e.contact === 'II' &&
    e.observer.toLowerCase().includes('vienna'));
  const rows = await entryRows(page);
  assert.deepEqual(rows.map((row) => row.entry), expected.map((e) => String(e.id)));
  // Each entry with its site's coordinates.
  for (const [i, row] of rows.entries()) {
    assert.equal(row.latitude, expected[i].latitude);
    assert.equal(row.longitude, expected[i].longitude);
  }
  await page.close();
});

test('the order by residual puts the largest first and the unreduced last', async () => {
  const page = await organiserPage();
  await submitForm(page, '/organiser', { sort: 'residual' });
  const residuals = (await entryRows(page)).map((row) => row.residual);
  assert.equal(residuals.length, entriesPosted);
  const sizes = residuals.filter((r) => r !== '').map((r) => Math.abs(parseFloat(r)));
  for (let i = 1; i < sizes.length; i += 1) assert.ok(sizes[i] <= sizes[i - 1], `${sizes[i]} after ${sizes[i - 1]}`);
  // Every entry without a residual comes after every one with one.
  assert.deepEqual(residuals.slice(sizes.length).filter((r) => r !== ''), []);
  await page.close();
});

test('a Reject keeps the reason typed beside it, on the page and in the export', async () => {
  const page = await organiserPage();
  await page.goto(`${base}/organiser?contact=III&sort=site`);
  const first = (await entryRows(page)).find((row) => row.status === 'used');
  assert.ok(first, 'a used contact III');
  const reason = 'the clock stopped at the bell: "UT"?';
  const response = await submitForm(page, `/organiser/entries/${first.entry}/reject`, { reason });
  assert.equal(response.status(), 200);
  // Led back to the page as chosen, at the entry.
  const url = new URL(page.url());
  assert.equal(url.search, '?contact=III&sort=site');
  assert.equal(url.hash, `#entry-${first.entry}`);
  const row = (await entryRows(page)).find((r) => r.entry === first.entry);
  assert.equal(row.status, 'rejected by the organiser');
  assert.equal(row["organiser's reason"], reason);
  assert.ok(await page.$(`form[action="/organiser/entries/${first.entry}/restore"]`));

  // The entry's history, its id's link, keeps the reason with the
  // rejection.
  await Promise.all([page.waitForNavigation(), page.click(`#entry-${first.entry} a`)]);
  assert.equal(new URL(page.url()).pathname, `/organiser/entries/${first.entry}`);
  const history = await tableRows(page, 'history');
  assert.deepEqual(history.slice(1).map((cells) => [cells[1], cells[5]]),
    [['active', ''], ['rejected', reason]]);

  // The reason's words find it, in any case.
  await page.goto(`${base}/organiser?reason=THE+BELL`);
  assert.deepEqual((await entryRows(page)).map((r) => r.entry), [first.entry]);

  const csv = await ask('GET', '/api/export.csv', undefined, token);
  assert.equal(csv.status, 200);
  assert.ok(csv.body.includes(`\n# entry ${first.entry} rejected by the organiser: ${reason}\n# "${first.site}",`),
    csv.body.slice(-400));
  await page.close();
});

test('the sites that entered nothing have a table of their own, at both widths', async () => {
  for (const viewport of [desktop, phone]) {
    const page = await organiserPage(viewport);
    // No sideways scroll on either screen.
    const [spans, shows] = await harness.pageWidths(page);
    assert.ok(spans <= shows, `${spans} px wide on a ${shows} px screen`);
    const silent = await tableRows(page, 'no-entries');
    assert.deepEqual(silent.slice(1).map((cells) => cells.slice(1, 4)),
      silentSites.map((s) => [s.observer, s.latitude, s.longitude]));
    const sites = (await tableRows(page, 'sites')).slice(1);
    const names = new Set(sites.map((cells) => cells[1]));
    for (const site of silentSites) assert.ok(names.has(site.observer));
    // A site's choice narrows the sites too.
    await page.goto(`${base}/organiser?site=graz`);
    assert.deepEqual((await tableRows(page, 'sites')).slice(1).map((cells) => cells[1]), ['BG Graz']);
    await page.close();
  }
});
