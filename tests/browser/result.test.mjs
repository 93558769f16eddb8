// The result page in a real browser: the astronomical unit in km beside
// Earth radii, and the picture of its history, which loads, fits a phone's
// screen and grows as entries come in, the page refreshing itself.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import * as harness from './harness.mjs';
import { desktop, examples, phone, waitMs } from './harness.mjs';

// The page's own refresh is every 10 s; one period and the wait above.
const refreshWaitMs = 10000 + waitMs;
// km of one Earth radius, as the campaign's code takes it.
const earthRadiusKm = 6378.137;

let folder;
let running;
let base;
let browser;
let taken = 0;  // entries answered 201

before(async () => {
  folder = harness.makeFolder();
  const db = join(folder, 'result.db');
  harness.initCampaign(db, {
    date: '2004-06-08', planet: 'venus', kind: 'timings', title: 'Schools 2004',
  });
  running = await harness.startServer(db);
  base = running.base;
  browser = await harness.launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  const end = await harness.stopServer(running);
  if (end) assert.deepEqual(end, { code: 0, signal: null });
  harness.removeFolder(folder);
});

// The example campaign's rows, as objects of the CSV's fields.
const rows = (() => {
  const lines = readFileSync(join(examples, 'campaign-2004-venus-timings.csv'), 'utf8')
    .split('\n')
    .filter((line) => line !== '' && !line.startsWith('#'));
  const names = lines[0].split(',');
  return lines.slice(1).map((line) => {
    const values = line.split(',');
    return Object.fromEntries(names.map((name, i) => [name, values[i]]));
  });
})();
const keys = new Map();

// Posts rows first to end one after another, each observer's site first,
// and waits for the result of every entry taken.
async function post(first, end) {
  for (const row of rows.slice(first, end)) {
    if (!keys.has(row.observer)) {
      const site = { observer: row.observer, latitude: row.latitude, longitude: row.longitude,
        height: row.height };
      const answer = await harness.ask(base, 'POST', '/api/sites', JSON.stringify(site));
      keys.set(row.observer, answer.status === 201 ? JSON.parse(answer.body).key : '');
    }
    const answer = await harness.ask(base, 'POST', '/api/entries', JSON.stringify(row),
      keys.get(row.observer));
    // A row of the example with its site's longitude wrong is refused: 409.
    assert.ok(answer.status === 201 || answer.status === 409, answer.body);
    if (answer.status === 201) taken += 1;
  }
  const deadline = Date.now() + waitMs;
  for (;;) {
    const result = await harness.getJson(base, '/api/result');
    if (result.revision >= taken) return result;
    assert.ok(Date.now() < deadline, `the result stays at revision ${result.revision}`);
    await new Promise((resolve) => { setTimeout(resolve, 50); });
  }
}

// The number of results the picture says it draws.
async function resultsDrawn() {
  const svg = await harness.ask(base, 'GET', '/result/history.svg');
  assert.equal(svg.status, 200);
  const drawn = svg.body.match(/came in, (\d+) results?</);
  assert.ok(drawn, svg.body.slice(0, 400));
  return Number(drawn[1]);
}

test('the result page shows the km and the history, at both widths', async () => {
  const page = await harness.newPage(browser, { javaScript: false, viewport: phone });
  await harness.open(page, base, '/result');
  assert.equal(await page.$('#au-km'), null, 'km before any result');
  assert.equal(await page.$('#history'), null, 'a history before any result');
  await page.close();

  const result = await post(0, 40);
  assert.notEqual(result.au_km, null, 'no result from 40 rows');
  assert.ok(Math.abs(result.au_km / (result.au_re * earthRadiusKm) - 1) < 1e-12);
  for (const viewport of [desktop, phone]) {
    const shown = await harness.newPage(browser, { javaScript: false, viewport });
    await harness.open(shown, base, '/result');
    const km = await shown.$eval('#au-km', (p) => p.textContent.trim());
    assert.equal(km, `In km: ${Math.round(result.au_km)} km +/- ${Math.round(result.au_km_error)} km`);
    // The km stand right after the line in Earth radii.
    assert.equal(await shown.$eval('#au-km', (p) => p.previousElementSibling.id), 'au');
    const picture = await shown.$eval('#history', (img) => ({
      loaded: img.complete && img.naturalWidth > 0,
      width: img.getBoundingClientRect().width,
      natural: img.naturalWidth,
    }));
    assert.ok(picture.loaded, 'the history does not load');
    assert.equal(picture.natural, 720);
    // Whole at a desktop's width; scaled to the screen on a phone's.
    assert.ok(picture.width <= viewport.width, `the picture is ${picture.width} px wide`);
    if (viewport === desktop) assert.equal(picture.width, 720);
    await shown.close();
  }
});

test('the history picture grows as entries come in', async () => {
  const before = await harness.getJson(base, '/api/result/history');
  const drawnBefore = await resultsDrawn();
  assert.equal(drawnBefore, before.points.filter((p) => p.au_re !== null).length);
  const page = await harness.newPage(browser, { javaScript: false, viewport: phone });
  await harness.open(page, base, '/result');

  const result = await post(40, 120);
  const history = await harness.getJson(base, '/api/result/history');
  assert.ok(history.points.length > before.points.length,
    `${history.points.length} points after ${before.points.length}`);
  const latest = history.points[history.points.length - 1];
  assert.equal(Math.round(latest.au_re), Math.round(result.au_re));
  assert.ok(latest.entries > before.points[before.points.length - 1].entries);
  // No reload from the test: the page's own refresh shows the new picture.
  await page.waitForNavigation({ timeout: refreshWaitMs });
  const drawn = await page.evaluate(async () => {
    const img = document.getElementById('history');
    const svg = await (await fetch(img.src)).text();
    return { loaded: img.complete && img.naturalWidth > 0, text: svg };
  });
  assert.ok(drawn.loaded, 'the history does not load after the refresh');
  const count = Number(drawn.text.match(/came in, (\d+) results?</)[1]);
  assert.ok(count > drawnBefore, `${count} results drawn after ${drawnBefore}`);
  await page.close();
});
