// transit-server's pages in a real browser: the system's headless Chromium,
// driven by puppeteer-core, against the built server on a port of its own.
// An observer registers a site and sees its predicted contacts, submits a
// timing, sees an error beside a bad field with the text kept, and watches
// the result page refresh itself as entries come in; a name holding a
// script shows as text and runs nothing.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import * as harness from './harness.mjs';
import {
  errorBeside, fieldValue, newPage as harnessPage, open as harnessOpen, seconds,
  submitForm, tableRows, waitMs,
} from './harness.mjs';

// The page's own refresh is every 10 s; one period and the wait above.
const refreshWaitMs = 10000 + waitMs;

// The transit of Venus of 2004, whose simulated timings the examples hold.
const campaignDate = '2004-06-08';
const campaignTitle = 'Schools of Europe, Venus 2004';
// Madrid 1 of the example campaign: the browser's observer stands there and
// times its contact II as Madrid 1 would on JPL's DE405: the noise-free
// 05:40:10.45 UT of tests/data with the example's normal error of that row
// (-3.34 s: the example's 05:40:53.0 less the Plan94 prediction 05:40:56.34
// it was drawn about).
const madrid = { latitude: '40.894', longitude: '-3.231', height: '744' };
const madridContactII = '05:40:07.1';
const contactsPredicted = ['I', 'II', 'III', 'IV'];
const hostileName = '<script>window.ran = 1; alert("x")</script> & "quoted" \'name\'';

let folder;
let running;
let base;
let browser;
// The entries this file has made active, through the pages or the API: the
// live result includes them all once it has caught up.
let activeEntries = 0;

const ask = (method, path, body, key) => harness.ask(base, method, path, body, key);
const getJson = (path) => harness.getJson(base, path);
const newPage = (options) => harnessPage(browser, options);
const open = (page, path) => harnessOpen(page, base, path);
const registerSite = (page, observer, site) => harness.registerSite(page, base, observer, site);

const exampleRows = () => harness.exampleRows('campaign-2004-venus-timings.csv');

// The key of each observer's site, registered through the API with the
// observer's first row: a promise per observer, so that rows posted at once
// share one registration.
const siteKeys = new Map();

function siteKey(row) {
  if (!siteKeys.has(row.observer)) {
    const site = { observer: row.observer, latitude: row.latitude, longitude: row.longitude };
    if (row.height !== undefined) site.height = row.height;
    siteKeys.set(row.observer, ask('POST', '/api/sites', JSON.stringify(site))
      .then((answer) => (answer.status === 201 ? JSON.parse(answer.body).key : '')));
  }
  return siteKeys.get(row.observer);
}

async function postEntry(row) {
  const key = await siteKey(row);
  return (await ask('POST', '/api/entries', JSON.stringify(row), key)).status;
}

// Posts rows a few at a time, as a handful of observers would; resolves to
// the statuses in the rows' order.
async function postEntries(rows) {
  const statuses = [];
  const inFlight = 4;
  for (let i = 0; i < rows.length; i += inFlight) {
    statuses.push(...await Promise.all(rows.slice(i, i + inFlight).map(postEntry)));
  }
  activeEntries += statuses.filter((status) => status === 201).length;
  return statuses;
}

// Waits (bounded) until the live result includes every entry made active.
async function resultCaughtUp() {
  const deadline = Date.now() + waitMs;
  for (;;) {
    const result = await getJson('/api/result');
    if (result.entries === activeEntries) return result;
    assert.ok(Date.now() < deadline, `the result holds ${result.entries} of ${activeEntries}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

before(async () => {
  folder = harness.makeFolder();
  const db = join(folder, 'campaign.db');
  harness.initCampaign(db, { date: campaignDate, planet: 'venus', kind: 'timings',
    title: campaignTitle });
  // The rate limit off: the test seeds more entries in a minute than the
  // default allows.
  running = await harness.startServer(db);
  base = running.base;
  browser = await harness.launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  const end = await harness.stopServer(running);
  harness.removeFolder(folder);
  assert.deepEqual(end, { code: 0, signal: null },
    `SIGTERM did not end it cleanly: ${running && running.stderr()}`);
});

test('a registered site shows its predicted contacts, and a timing gets a receipt',
  async () => {
    // Without JavaScript: the pages must work as plain forms.
    const page = await newPage({ javaScript: false });
    const site = await registerSite(page, 'Browser school', madrid);

    const contacts = await tableRows(page, 'contacts');
    const events = contacts.map((cells) => cells[0]).filter((e) => contactsPredicted.includes(e));
    assert.deepEqual(events, contactsPredicted);
    const second = contacts.find((cells) => cells[0] === 'II');
    const ut = second.join(' ').match(/\d\d:\d\d:\d\d/);
    assert.ok(ut, `contact II has no time: ${second}`);
    assert.ok(Math.abs(seconds(ut[0]) - seconds(madridContactII)) < 30,
      `contact II predicted at ${ut[0]}, Madrid 1 timed it at ${madridContactII}`);

    const response = await submitForm(page, '/entries',
      { contact: 'II', time: madridContactII, date: campaignDate, uncertainty: '2' });
    assert.equal(response.status(), 200);
    activeEntries += 1;
    const url = new URL(page.url());
    assert.equal(url.pathname, '/site');
    const id = url.searchParams.get('saved');
    assert.match(id, /^\d+$/);
    const receipt = await page.$eval('#receipt', (p) => p.textContent);
    assert.ok(receipt.includes(id), `the receipt names no entry ${id}: ${receipt}`);
    const links = await page.$$eval('#receipt a', (as) => as.map((a) => new URL(a.href).pathname));
    assert.ok(links.includes(site) || receipt.includes(site),
      `the receipt gives no private link ${site}: ${receipt}`);
    const entries = (await tableRows(page, 'entries')).map((cells) => cells.join(' '));
    assert.equal(entries.filter((row) => row.includes(madridContactII)).length, 1,
      `the site's entries: ${entries.join(' | ')}`);
    await page.close();
  });

test('a bad field is answered beside it, every value kept, and nothing saved', async () => {
  const page = await newPage({ javaScript: false });
  await open(page, '/register');
  const bad = { observer: 'Typo school', latitude: 'north', longitude: '4.84', height: '170' };
  let response = await submitForm(page, '/register', bad);
  assert.equal(response.status(), 400);
  assert.ok(await errorBeside(page, 'latitude'), 'no error beside the latitude');
  for (const [name, value] of Object.entries(bad)) {
    assert.equal(await fieldValue(page, name), value, `the register form lost ${name}`);
  }

  const site = await registerSite(page, 'Typo school', madrid);
  const listed = await tableRows(page, 'entries');
  const timing = { contact: 'III', time: '25:61:00', date: campaignDate, uncertainty: '2' };
  response = await submitForm(page, '/entries', timing);
  assert.equal(response.status(), 400);
  const error = await errorBeside(page, 'time');
  assert.ok(error && error.trim() !== '', 'no error beside the time');
  for (const [name, value] of Object.entries(timing)) {
    assert.equal(await fieldValue(page, name), value, `the entry form lost ${name}`);
  }
  for (const other of ['contact', 'date', 'uncertainty']) {
    assert.equal(await page.$(`#error-${other}`), null, `an error beside ${other}`);
  }
  await open(page, site);
  assert.deepEqual(await tableRows(page, 'entries'), listed);
  await page.close();
});

test('the result page refreshes itself as entries come in', async () => {
  const rows = exampleRows();
  const statuses = await postEntries(rows.slice(0, 80));
  // Some rows of the example are gross errors of a site already given.
  assert.ok(statuses.filter((s) => s === 201).length >= 60, `answers: ${statuses}`);
  const first = await resultCaughtUp();
  assert.notEqual(first.au_re, null, 'no result from the first entries');

  const page = await newPage({ javaScript: true });
  await open(page, '/result');
  assert.ok(await page.$('meta[http-equiv="refresh"][content="10"]'), 'no refresh');
  const au = await page.$eval('#au', (p) => p.textContent.trim());
  assert.match(au, /Astronomical unit: \d+ RE \+\/- \d+ RE/);
  assert.ok(au.includes(first.line), `#au shows ${au}, the API ${first.line}`);
  const counts = await page.$eval('#counts', (p) => p.textContent);
  assert.ok(counts.includes(String(first.entries)), `#counts ${counts}, ${first.entries} entries`);
  const pictures = await page.$$eval('img', (imgs) => imgs.map((img) => new URL(img.src).pathname));
  for (const picture of ['/result/residuals.svg', '/result/map.svg']) {
    assert.ok(pictures.includes(picture), `no picture ${picture}: ${pictures}`);
    const loaded = await page.$eval(`img[src$="${picture}"]`, (img) => img.naturalWidth > 0);
    assert.ok(loaded, `${picture} does not load`);
  }
  assert.ok((await page.$eval('#report', (pre) => pre.textContent)).includes(first.line));

  const more = await postEntries(rows.slice(80, 200));
  assert.ok(more.filter((s) => s === 201).length >= 90, `answers: ${more}`);
  const second = await resultCaughtUp();
  assert.ok(second.entries > first.entries);
  // No reload from the test: the page's own refresh brings the new counts.
  await page.waitForNavigation({ timeout: refreshWaitMs });
  const newCounts = await page.$eval('#counts', (p) => p.textContent);
  assert.notEqual(newCounts, counts);
  assert.ok(newCounts.includes(String(second.entries)),
    `#counts ${newCounts}, ${second.entries} entries`);
  assert.ok((await page.$eval('#au', (p) => p.textContent)).includes(second.line));
  assert.deepEqual(page.dialogs, []);
  await page.close();
});

test('a name holding a script shows as text and runs nothing', async () => {
  const page = await newPage({ javaScript: true });
  await registerSite(page, hostileName, madrid);
  const response = await submitForm(page, '/entries',
    { contact: 'II', time: madridContactII, date: campaignDate, uncertainty: '2' });
  assert.equal(response.status(), 200);
  assert.ok(new URL(page.url()).searchParams.get('saved'), 'no receipt');
  activeEntries += 1;
  const shown = async () => page.evaluate(() => document.body.innerText);
  assert.ok((await shown()).includes(hostileName), 'the site page does not show the name');

  await resultCaughtUp();
  await open(page, '/result');
  const entries = (await tableRows(page, 'entries')).map((cells) => cells.join(' '));
  assert.ok(entries.some((row) => row.includes(hostileName)), 'the result lists no such name');
  assert.equal(await page.evaluate(() => window.ran), undefined);
  assert.deepEqual(page.dialogs, []);
  await page.close();
});
