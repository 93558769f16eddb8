// Sites put right, in a real browser: an observer corrects its site's
// place on its page and sees its entries' residuals follow in the live
// result; registration shows the site on the map with its warnings (a
// point at sea, a longitude whose sign is wrong); the organiser corrects a
// site too and issues a new private link, after which the old one is
// refused.  Each page at a phone's width and a desktop's.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import * as harness from './harness.mjs';
import {
  desktop, errorBeside, fieldValue, phone, submitForm, tableRows, waitMs,
} from './harness.mjs';

const campaignDate = '2004-06-08';

let folder;
let running;
let base;
let browser;
let token;
let activeEntries = 0;

const ask = (method, path, body, key) => harness.ask(base, method, path, body, key);
const getJson = (path) => harness.getJson(base, path);
const newPage = (options) => harness.newPage(browser, options);
const open = (page, path) => harness.open(page, base, path);

const exampleRows = () => harness.exampleRows('campaign-2004-venus-timings.csv');

// Each observer's site registered through the API with its first row.
const siteKeys = new Map();
function siteKey(row) {
  if (!siteKeys.has(row.observer)) {
    const site = { observer: row.observer, latitude: row.latitude, longitude: row.longitude,
      height: row.height };
    siteKeys.set(row.observer, ask('POST', '/api/sites', JSON.stringify(site))
      .then((answer) => (answer.status === 201 ? JSON.parse(answer.body).key : '')));
  }
  return siteKeys.get(row.observer);
}

async function postEntries(rows) {
  const inFlight = 4;
  for (let i = 0; i < rows.length; i += inFlight) {
    const statuses = await Promise.all(rows.slice(i, i + inFlight).map(async (row) =>
      (await ask('POST', '/api/entries', JSON.stringify(row), await siteKey(row))).status));
    activeEntries += statuses.filter((status) => status === 201).length;
  }
}

// Waits (bounded) until the live result includes the database's every
// change.
async function resultCaughtUp() {
  const deadline = Date.now() + waitMs;
  for (;;) {
    const result = await getJson('/api/result');
    if (result.revision === result.database_revision) return result;
    assert.ok(Date.now() < deadline, `the result is at ${result.revision}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The cell of a table's row under the column headed `header`.
async function cellOf(page, table, rowId, header) {
  return page.evaluate((table, rowId, header) => {
    const heads = [...document.querySelectorAll(`#${table} th`)].map((th) => th.textContent);
    const row = document.getElementById(rowId);
    return row ? row.children[heads.indexOf(header)].textContent : null;
  }, table, rowId, header);
}

// No sideways scroll, at either width.
async function fits(page) {
  const [spans, shows] = await harness.pageWidths(page);
  assert.ok(spans <= shows, `${page.url()} is ${spans} px wide on a ${shows} px screen`);
}

before(async () => {
  folder = harness.makeFolder();
  const db = join(folder, 'campaign.db');
  token = harness.initCampaign(db, { date: campaignDate, planet: 'venus', kind: 'timings',
    title: 'Sites 2004' });
  running = await harness.startServer(db);
  base = running.base;
  browser = await harness.launchBrowser();
  await postEntries(exampleRows());
  await resultCaughtUp();
});

after(async () => {
  if (browser) await browser.close();
  const end = await harness.stopServer(running);
  harness.removeFolder(folder);
  assert.deepEqual(end, { code: 0, signal: null },
    `SIGTERM did not end it cleanly: ${running && running.stderr()}`);
});

test('an owner corrects its site, and its entries\' residuals follow in the live result',
  async () => {
    const key = await siteKeys.get('Vienna 1');
    const entries = (await getJson('/api/entries')).entries
      .filter((entry) => entry.observer === 'Vienna 1' && entry.residual !== null);
    assert.ok(entries.length > 0);
    const first = entries[0];
    const original = `${first.residual.toFixed(1)} s`;
    // At the phone's width the sign is turned, at the desktop's put back.
    for (const [viewport, longitude] of [[phone, '-16.57'], [desktop, '16.57']]) {
      const page = await newPage({ javaScript: false, viewport });
      await open(page, `/site/${key}`);
      const shown = await cellOf(page, 'entries', `entry-${first.id}`, 'residual');
      assert.match(shown, /^-?\d+\.\d s$/);
      await Promise.all([page.waitForNavigation(), page.click('#correct-place')]);
      assert.equal(new URL(page.url()).pathname, '/site/place');
      await fits(page);
      // A fault stays beside its field, the value kept.
      const bad = await submitForm(page, '/place', { latitude: '48.411', longitude: '16.57 E' });
      assert.equal(bad.status(), 400);
      assert.match(await errorBeside(page, 'longitude'), /16\.57 E/);
      assert.equal(await fieldValue(page, 'longitude'), '16.57 E');
      const done = await submitForm(page, '/place', { latitude: '48.411', longitude });
      assert.equal(done.status(), 200);
      assert.equal(new URL(page.url()).pathname, '/site');
      await fits(page);
      const history = await tableRows(page, 'site-history');
      assert.deepEqual(history.at(-1).slice(1, 4), ['site', '48.411', longitude]);
      const warnings = await page.$$eval('#site-warnings li', (items) =>
        items.map((li) => li.textContent));
      if (longitude === '-16.57') {
        assert.equal(warnings.length, 2, warnings.join('\n'));
        assert.match(warnings[0], /^The point \(48\.411, -16\.57\) lies at sea/);
        assert.match(warnings[1],
          /^Read with the longitude's sign turned, \(48\.411, 16\.57\) lies on land/);
      } else {
        assert.deepEqual(warnings, []);
      }
      await resultCaughtUp();
      await page.reload();
      const now = await cellOf(page, 'entries', `entry-${first.id}`, 'residual');
      const api = (await getJson('/api/entries')).entries.find((entry) => entry.id === first.id);
      assert.equal(api.longitude, longitude);
      assert.equal(now, `${api.residual.toFixed(1)} s`);
      if (longitude === '-16.57') {
        // Flipped, the contact is seconds off (the noise-free data's slip of
        // Vienna 1 is 4 to 85 s, contact I to IV).
        assert.ok(Math.abs(api.residual - first.residual) > 2,
          `residual ${first.residual} became ${api.residual}`);
      } else {
        assert.equal(now, original);
      }
      // The result page says the same of the entry.
      await open(page, '/result');
      assert.equal(await cellOf(page, 'entries', `entry-${first.id}`, 'residual'), now);
      await page.close();
    }
  });

test('registration shows the site on the map and warns of a point at sea or a sign wrong',
  async () => {
    for (const viewport of [phone, desktop]) {
      const page = await newPage({ javaScript: false, viewport });
      await open(page, '/register');
      // The preview button asks the page again with the fields: nothing is
      // registered.
      await page.type('[name="observer"]', 'Boat school');
      await page.type('[name="latitude"]', '3');
      await page.type('[name="longitude"]', '0');
      await Promise.all([page.waitForNavigation(), page.click('button[formmethod="get"]')]);
      assert.equal(new URL(page.url()).pathname, '/register');
      await fits(page);
      assert.equal(await fieldValue(page, 'observer'), 'Boat school');
      assert.ok(await page.$('#site-map #map-site'));
      assert.deepEqual(await page.$$eval('#site-warnings li', (items) => items.map((li) => li.textContent)),
        ['The point (3, 0) lies at sea on the campaign\'s map: check the latitude and the '
          + 'longitude (north and east positive).']);
      const map = await page.$eval('#site-map', (svg) => svg.getBoundingClientRect().width);
      assert.ok(map >= 300, `the map is ${map} px wide`);
      await page.close();
    }
    // Lagos with its longitude's sign wrong, registered: the site page
    // warns, the site kept.  The distances were worked once by the
    // haversine on a sphere of 6378.137 km in Python over the example's
    // sites: Lagos 1 is 710 km from (6.5, -3.4) and 43 km from (6.5, 3.4).
    const page = await newPage({ javaScript: false, viewport: phone });
    await harness.registerSite(page, base, 'Lagos school', { latitude: '6.5', longitude: '-3.4' });
    await fits(page);
    assert.deepEqual(await page.$$eval('#site-warnings li', (items) => items.map((li) => li.textContent)),
      ['Read with the longitude\'s sign turned, (6.5, 3.4) lies on land 43 km from the nearest '
        + 'other site (\'Lagos 1\'), against 710 km as given: check the longitude\'s sign (east '
        + 'positive, west negative).']);
    assert.ok(await page.$('#site-map #map-site'));
    await page.close();
  });

test('the organiser corrects a site and issues a new link, and the old one is refused',
  async () => {
    const old = await siteKeys.get('Vienna 1');
    let site = 0;
    for (const viewport of [desktop, phone]) {
      const page = await newPage({ javaScript: false, viewport });
      await open(page, `/organiser?token=${token}`);
      await fits(page);
      const rows = await tableRows(page, 'sites');
      site = Number(rows.find((cells) => cells[1] === 'Vienna 1')[0]);
      assert.ok(site > 0);
      await Promise.all([page.waitForNavigation(),
        page.click(`#site-row-${site} a`)]);
      assert.equal(new URL(page.url()).pathname, `/organiser/sites/${site}`);
      await fits(page);
      const done = await submitForm(page, `/organiser/sites/${site}/place`,
        { latitude: '48.411', longitude: '16.57', height: viewport === phone ? '270' : '268' });
      assert.equal(done.status(), 200);
      const history = await tableRows(page, 'site-history');
      assert.deepEqual(history.at(-1).slice(1, 5),
        ['organiser', '48.411', '16.57', viewport === phone ? '270' : '268']);
      await page.close();
    }
    const page = await newPage({ javaScript: false, viewport: phone });
    // The site's own browser keeps the old key's cookie.
    await open(page, `/site/${old}`);
    await open(page, `/organiser?token=${token}`);
    await open(page, `/organiser/sites/${site}`);
    const issued = await submitForm(page, '/key', {});
    assert.equal(issued.status(), 200);
    await fits(page);
    const link = await page.$eval('#new-link a', (a) => new URL(a.href).pathname);
    assert.match(link, /^\/site\/[A-Za-z0-9_-]{43}$/);
    assert.notEqual(link, `/site/${old}`);
    // Shown once: the page again has no link.
    await open(page, `/organiser/sites/${site}`);
    assert.equal(await page.$('#new-link'), null);
    assert.equal((await page.goto(`${base}/site/${old}`)).status(), 404);
    assert.equal((await page.goto(`${base}/site`)).status(), 401);
    assert.equal((await ask('POST', '/api/entries', JSON.stringify({ observer: 'Vienna 1',
      latitude: '48.411', longitude: '16.57', height: '270', contact: 'IV', time: '11:23:02' }),
    old)).status, 403);
    await open(page, link);
    assert.equal(new URL(page.url()).pathname, '/site');
    assert.equal(await page.$eval('h1', (h) => h.textContent), 'Vienna 1');
    await page.close();
  });
