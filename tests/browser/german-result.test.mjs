// The result page, the history's picture and the organiser's pages in
// German, as a browser that asks for German (Accept-Language: de) shows
// them at a desktop's 1280 px and a phone's 390 px: <html lang="de">, the
// headings, labels, table headers and status kinds of server/languages/
// de.txt (written out here by hand), no sideways scroll and every button on
// the screen though the German words are longer; the organiser's choices
// shown in German and sent as the query's English values; a refused form
// answered in German.
//
// TRANSIT_SCREENSHOTS=FOLDER keeps a screenshot of each page at each width.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import * as harness from './harness.mjs';
import { desktop, phone, submitForm, tableRows } from './harness.mjs';

const screenshots = process.env.TRANSIT_SCREENSHOTS || '';
const screenshotPixels = 2400;
// Two pages of entries: 200 on a page.
const rowsPosted = 210;
const germanKinds = ['verwendet', 'verworfen', 'nicht gesehen', 'nicht verwendet',
  'von der Organisation verworfen', 'zurückgezogen', 'noch nicht ausgewertet'];

let folder;
let running;
let base;
let token;
let browser;

before(async () => {
  folder = harness.makeFolder();
  const db = join(folder, 'german.db');
  token = harness.initCampaign(db, {
    date: '2004-06-08', planet: 'venus', kind: 'timings', title: 'Schulen 2004',
  });
  running = await harness.startServer(db);
  base = running.base;
  const rows = harness.exampleRows('campaign-2004-venus-timings.csv').slice(0, rowsPosted + 20);
  const answers = await harness.postRows(base, rows);
  assert.ok(answers.filter((a) => a.status === 201).length > 200, 'two pages of entries');
  await harness.resultSettled(base);
  browser = await harness.launchBrowser();
  if (screenshots) mkdirSync(screenshots, { recursive: true });
});

after(async () => {
  if (browser) await browser.close();
  await harness.stopServer(running);
  if (running) assert.equal(running.stderr(), '');
  harness.removeFolder(folder);
});

// A page of the browser that asks for German.  The result page's own
// refresh (every 10 s, which result.test.mjs checks) is taken out of the
// copy the browser gets, so that on a slow machine every check is of one
// page, not of the next one half loaded.
async function germanPage(viewport) {
  const page = await harness.newPage(browser, { javaScript: false, viewport });
  await page.setExtraHTTPHeaders({ 'Accept-Language': 'de' });
  await page.setRequestInterception(true);
  page.on('request', async (request) => {
    const url = new URL(request.url());
    if (url.pathname !== '/result') return request.continue();
    const answer = await harness.ask(base, 'GET', url.pathname + url.search, undefined, undefined,
      { 'Accept-Language': 'de' });
    return request.respond({
      status: answer.status,
      contentType: answer.headers['content-type'],
      body: answer.body.replace(/<meta http-equiv="refresh"[^>]*>\n/, ''),
    });
  });
  return page;
}

// The page is German, fits its screen, and every button is on it.
async function checkFits(page, name, viewport) {
  assert.equal(await page.$eval('html', (h) => h.lang), 'de', name);
  const [spans, shows] = await harness.pageWidths(page);
  assert.ok(spans <= shows, `${name}: ${spans} px wide on a ${shows} px screen`);
  const outside = await page.$$eval('button, input:not([type=hidden]), select, td', (all) =>
    all.map((e) => [e.textContent.trim() || e.name, e.getBoundingClientRect()])
      .filter(([, r]) => r.width > 0 && (r.left < 0 || r.right > innerWidth + 0.5))
      .map(([text, r]) => `${text} ${r.left}-${r.right}`));
  assert.deepEqual(outside, [], `${name} at ${viewport.width} px`);
  if (screenshots) {
    const height = await page.evaluate(() => document.documentElement.scrollHeight);
    await page.screenshot({ path: join(screenshots, `de-${name}-${viewport.width}.png`),
      clip: { x: 0, y: 0, width: viewport.width, height: Math.min(height, screenshotPixels) },
      captureBeyondViewport: true });
  }
}

const text = (page, selector) => page.$eval(selector, (e) => e.textContent.trim());

test('the result pages and the history picture are German at both widths', async () => {
  for (const viewport of [desktop, phone]) {
    const page = await germanPage(viewport);
    await harness.open(page, base, '/result');
    assert.equal(await text(page, 'h1'), 'Das bisherige Ergebnis');
    // The report's line stays the program's own, in English.
    assert.match(await text(page, '#au'), /^Astronomical unit: \d+ RE \+\/- \d+ RE$/);
    assert.match(await text(page, '#au-km'), /^In km: \d+ km \+\/- \d+ km$/);
    assert.match(await text(page, '#counts'),
      /^\d+ Einträge ausgewertet: \d+ verwendet, \d+ verworfen, \d+ nicht gesehen\.$/);
    const headings = await page.$$eval('h2', (all) => all.map((h) => h.textContent));
    assert.deepEqual(headings, ['Im Lauf der Einträge', 'Einträge', 'Bericht']);
    assert.match(await text(page, '#pages'), /^Seite 1 von 2: nächste letzte$/);
    const rows = await tableRows(page, 'entries');
    assert.deepEqual(rows[0], ['Eintrag', 'Beobachter', 'Angabe', 'Residuum', 'Status']);
    const labels = await page.$$eval('#entries tr:nth-child(2) td', (cells) =>
      cells.map((c) => c.dataset.label));
    assert.deepEqual(labels, rows[0]);
    // Each status's kind is German; a reason after it is the reduction's.
    for (const cells of rows.slice(1)) {
      assert.ok(germanKinds.some((kind) => cells[4] === kind || cells[4].startsWith(`${kind}: `)),
        cells[4]);
    }
    assert.ok(rows.some((cells) => cells[4].startsWith('verworfen: ')), 'a rejected timing');
    await checkFits(page, 'result', viewport);

    await harness.open(page, base, '/result?page=2');
    assert.match(await text(page, '#pages'), /^Seite 2 von 2: erste vorige$/);
    await checkFits(page, 'result-2', viewport);
    await page.close();
  }
  const svg = await harness.ask(base, 'GET', '/result/history.svg', undefined, undefined,
    { 'Accept-Language': 'de' });
  assert.equal(svg.status, 200);
  for (const piece of ['Astronomische Einheit (Erdradien)', 'ausgewertete Einträge',
    'ihr Fehler (eine Standardabweichung)']) {
    assert.ok(svg.body.includes(piece), piece);
  }
  assert.match(svg.body, /zuletzt: \d+ RE \+\/- \d+ RE \(\d+ km \+\/- \d+ km\) aus \d+ Einträgen/);
  assert.ok(!svg.body.includes('entries reduced'));
  const english = await harness.ask(base, 'GET', '/result/history.svg');
  assert.ok(english.body.includes('astronomical unit (Earth radii)'));
});

// The organiser's session, opened in the browser by the secret link.
async function organiserPage(viewport) {
  const page = await germanPage(viewport);
  const response = await page.goto(`${base}/organiser?token=${token}`);
  assert.equal(response.status(), 200);
  return page;
}

test('the organiser pages are German, their choices sent as the query gives them', async () => {
  for (const viewport of [desktop, phone]) {
    const page = await organiserPage(viewport);
    assert.equal(await text(page, 'h1'), 'Organisation');
    const labels = await page.$$eval('#filters label', (all) => all.map((l) => l.textContent));
    assert.deepEqual(labels,
      ['Status', 'Kontakt', 'Grund enthält', 'Name des Ortes enthält', 'Reihenfolge']);
    assert.deepEqual(await page.$$eval('#filter-status option', (all) => all.map((o) => o.textContent)),
      ['alle', ...germanKinds]);
    await checkFits(page, 'organiser', viewport);

    await submitForm(page, '/organiser', { status: 'rejected', sort: 'residual' });
    assert.equal(new URL(page.url()).search, '?status=rejected&sort=residual');
    assert.equal(await page.$eval('#filter-status option:checked', (o) => o.textContent), 'verworfen');
    const rows = await tableRows(page, 'entries');
    assert.equal(rows[0][7], 'Status');
    assert.ok(rows.length > 1);
    for (const cells of rows.slice(1)) assert.ok(cells[7].startsWith('verworfen: '), cells[7]);
    assert.match(await text(page, '#shown'), /^\d+ von \d+ Einträgen angezeigt\.$/);
    assert.equal(await page.$eval('#entries button', (b) => b.textContent), 'Verwerfen');

    const id = rows[1][0];
    await harness.open(page, base, `/organiser/entries/${id}`);
    assert.equal(await text(page, 'h1'), `Eintrag ${id}`);
    assert.deepEqual((await tableRows(page, 'history'))[0],
      ['Fassung', 'Zustand', 'Angabe', 'Breite', 'Länge', 'Grund der Organisation']);
    await checkFits(page, 'organiser-entry', viewport);

    await harness.open(page, base, '/organiser/sites/1');
    assert.match(await text(page, 'h1'), /^Ort /);
    assert.deepEqual(await page.$$eval('h2', (all) => all.map((h) => h.textContent)),
      ['Die Lage des Ortes korrigieren', 'Privater Link', 'Fassungen des Ortes']);
    await checkFits(page, 'organiser-site', viewport);
    await page.close();
  }
});

test('a refused form is answered in German', async () => {
  const page = await organiserPage(phone);
  // A new private link, then its receipt.
  await harness.open(page, base, '/organiser/sites/2');
  await submitForm(page, '/organiser/sites/2/key', {});
  assert.match(await text(page, '#new-link'),
    /^Der neue private Link des Ortes, nur dieses eine Mal angezeigt: geben Sie ihn an den Ort weiter\. \S*\/site\/\S+ Der alte Link öffnet den Ort nicht mehr\.$/);
  await checkFits(page, 'organiser-new-link', phone);

  // A place beyond the pole: refused, the error beside its field.
  await harness.open(page, base, '/organiser/sites/2');
  const response = await submitForm(page, '/organiser/sites/2/place', { latitude: '95' });
  assert.equal(response.status(), 400);
  assert.equal(await page.$eval('html', (h) => h.lang), 'de');
  assert.ok(await harness.errorBeside(page, 'latitude'), 'an error beside the latitude');
  await checkFits(page, 'organiser-site-refused', phone);

  // A Reject of an entry there is not: the page again, why in German.
  await harness.open(page, base, '/organiser');
  const form = await page.$eval('#entries form', (f) => f.getAttribute('action'));
  await page.$eval('#entries form', (f) => { f.setAttribute('action', '/organiser/entries/999999/reject'); });
  const [refused] = await Promise.all([page.waitForNavigation(), page.click('#entries form button')]);
  assert.ok(form.endsWith('/reject'));
  assert.equal(refused.status(), 404);
  assert.equal(await text(page, '#error'),
    'Nicht geändert, Eintrag 999999: es gibt keinen solchen Eintrag.');
  await checkFits(page, 'organiser-refused', phone);
  await page.close();
});
