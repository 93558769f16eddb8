// The register and site pages for a German browser, in headless Chromium
// at a desktop's width and a phone's: each page in German (html lang, its
// headings, labels, buttons and the cards' labels), a form refused with
// its error beside the field in German, the warning of a timing far from
// its prediction in German, and the longer German words still on the
// screen: no sideways scroll, no button past the edge or broken over two
// lines.  The texts expected are server/languages/de.txt's; the times are
// those of BG Graz's contacts of 2004 (the almanac's, as in
// server/entry_forecast_test.cc).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import * as harness from './harness.mjs';
import { desktop, phone } from './harness.mjs';

const screenshots = process.env.TRANSIT_SCREENSHOTS || '';
const graz = { latitude: '47.0707', longitude: '15.4395', height: '350' };

let folder;
let running;
let base;
let browser;

before(async () => {
  folder = harness.makeFolder();
  const db = join(folder, 'campaign.db');
  harness.initCampaign(db, { date: '2004-06-08', planet: 'venus', kind: 'timings',
    title: 'Schulen, Venus 2004' });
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

async function germanPage(viewport) {
  const context = await browser.createBrowserContext();
  const page = await harness.newPage(context, { javaScript: false, viewport });
  await page.setExtraHTTPHeaders({ 'Accept-Language': 'de' });
  return { context, page };
}

// What a reader sees: the language, the headings, the labels, the buttons,
// the cards' labels, the text; and what does not fit the screen.
function view(page) {
  return page.evaluate(() => {
    const shown = (e) => { const b = e.getBoundingClientRect(); return b.width > 0 && b.height > 0; };
    const texts = (selector) => [...document.querySelectorAll(selector)].filter(shown)
      .map((e) => e.textContent.trim());
    const outside = [...document.querySelectorAll('td, th, button, input, select, label, p')]
      .filter(shown).filter((e) => {
        const b = e.getBoundingClientRect();
        return b.left < 0 || b.right > innerWidth + 0.5;
      }).map((e) => `${e.tagName} "${e.textContent.trim().slice(0, 30)}"`);
    const broken = [...document.querySelectorAll('button')].filter(shown).filter((button) => {
      const range = document.createRange();
      range.selectNodeContents(button);
      return new Set([...range.getClientRects()].map((b) => Math.round(b.top))).size > 1;
    }).map((b) => b.textContent);
    return {
      lang: document.documentElement.lang,
      h1: texts('h1'),
      h2: texts('h2, h3'),
      labels: texts('label'),
      buttons: texts('button'),
      cardLabels: [...new Set([...document.querySelectorAll('table.cards td')]
        .map((td) => td.getAttribute('data-label')).filter((l) => l))],
      text: document.body.innerText,
      wide: document.documentElement.scrollWidth > innerWidth,
      outside,
      broken,
    };
  });
}

async function shot(page, name, viewport) {
  if (!screenshots) return;
  mkdirSync(screenshots, { recursive: true });
  await page.screenshot({ path: join(screenshots, `de-${name}-${viewport.width}.png`),
    fullPage: true });
}

// The page fits its screen however long its German words.
function assertFits(where, seen) {
  assert.equal(seen.lang, 'de', where);
  assert.equal(seen.wide, false, `${where} scrolls sideways`);
  assert.deepEqual(seen.outside, [], `${where}: past the screen's edge`);
  assert.deepEqual(seen.broken, [], `${where}: a button's label over two lines`);
}

for (const [width, viewport] of [['desktop', desktop], ['phone', phone]]) {
  test(`the register and site pages in German (${width})`, async () => {
    const { context, page } = await germanPage(viewport);
    const observer = `BG Graz, ${width}`;

    // The registration, refused: the latitude's error beside it.
    await harness.open(page, base, '/register');
    let seen = await view(page);
    assertFits('/register', seen);
    assert.deepEqual(seen.h1, ['Beobachtungsort anmelden']);
    assert.deepEqual(seen.labels, ['Name (Ihrer oder der Ihres Teams, mit dem Ort)',
      'Geographische Breite, Grad Nord', 'Geographische Länge, Grad Ost',
      'Höhe, Meter (freiwillig)']);
    assert.deepEqual(seen.buttons, ['Anmelden', 'Auf der Karte zeigen']);
    let response = await harness.submitForm(page, '/register',
      { observer, latitude: '95', longitude: '15.4395', height: '' });
    assert.equal(response.status(), 400);
    assert.equal(await harness.errorBeside(page, 'latitude'),
      '„95“ ist keine geographische Breite von -90 bis 90 Grad');
    assertFits('/register refused', await view(page));
    await shot(page, 'register-refused', viewport);

    // The preview: Graz typed in the Atlantic.
    await harness.open(page, base, `/register?observer=${encodeURIComponent(observer)}` +
      '&latitude=47.0707&longitude=-15.4395&height=&preview=1');
    seen = await view(page);
    assertFits('the preview', seen);
    assert.ok(seen.h2.includes('Ihr Ort auf der Karte'), seen.h2.join());
    assert.match(seen.text, /Der Ort \(rot\) und die anderen Orte der Kampagne \(grau\)/);
    await shot(page, 'register-preview', viewport);

    // The site's page.
    const link = await harness.registerSite(page, base, observer, graz);
    assert.match(link, /^\/site\//);
    seen = await view(page);
    assertFits('/site', seen);
    assert.deepEqual(seen.h1, [observer]);
    assert.deepEqual(seen.h2, ['Ihr Ort auf der Karte', 'Vorhergesagte Kontakte',
      'Kontaktzeit eintragen', 'Ihre Einträge']);
    assert.deepEqual(seen.labels, ['Kontakt', 'Zeit, UT, hh:mm:ss mit beliebig vielen Dezimalen',
      'Datum, UT, JJJJ-MM-TT (freiwillig)', 'Unsicherheit, Sekunden (freiwillig)']);
    assert.deepEqual(seen.cardLabels, ['Ereignis', 'UT', 'Sonnenhöhe', 'sichtbar']);
    assert.match(seen.text, /Breite 47\.0707, Länge 15\.4395, Höhe 350 m\./);
    assert.match(seen.text, /Der private Link dieses Ortes ist Ihr Schlüssel/);

    // A timing refused: its error beside the time, in German.
    response = await harness.submitForm(page, '/entries', { contact: 'IV', time: '12:7x' });
    assert.equal(response.status(), 400);
    assert.equal(await harness.errorBeside(page, 'time'),
      '„12:7x“ ist keine Uhrzeit hh:mm:ss mit bis zu 6 Dezimalen der Sekunde');
    assertFits('/site refused', await view(page));

    // An hour late (Central European time): saved, and warned of.
    response = await harness.submitForm(page, '/entries', { contact: 'IV', time: '12:23:07.3' });
    assert.equal(response.status(), 200);
    seen = await view(page);
    assertFits('/site saved', seen);
    assert.match(seen.text, /Eintrag \d+ ist gespeichert\. Bewahren Sie den privaten Link/);
    assert.match(seen.text, /Eintrag \d+: eine Stunde später als für Ihren Ort vorhergesagt: Ortszeit\? In UT ist das 11:23:07\.3\. Er ist so gespeichert/);
    assert.deepEqual(seen.cardLabels, ['Ereignis', 'UT', 'Sonnenhöhe', 'sichtbar', 'Eintrag',
      'eingetragen', 'vorhergesagt', 'Abweichung', 'Residuum', 'Status']);
    assert.match(seen.text, /Kontakt IV um 12:23:07\.3 UT/);
    assert.ok(seen.buttons.includes('Zurückziehen'), seen.buttons.join());
    await shot(page, 'site-saved', viewport);

    // The correction's form of that entry.
    const id = await page.$eval('#entries tr[id^="entry-"]', (tr) => tr.id.slice(6));
    await harness.open(page, base, `/site?correct=${id}`);
    seen = await view(page);
    assertFits('/site?correct', seen);
    assert.ok(seen.h2.includes(`Eintrag ${id} korrigieren`), seen.h2.join());
    assert.ok(seen.buttons.includes('Korrektur speichern'), seen.buttons.join());
    assert.match(seen.text, /Stattdessen einen neuen eintragen/);
    await shot(page, 'site-correct', viewport);

    // The place's correction, and its history after it.
    await harness.open(page, base, '/site/place');
    seen = await view(page);
    assertFits('/site/place', seen);
    assert.deepEqual(seen.h1, [`${observer} korrigieren`]);
    assert.deepEqual(seen.buttons, ['Ort speichern']);
    assert.match(seen.text, /Der Name bleibt die Kennung des Ortes/);
    await shot(page, 'site-place', viewport);
    response = await harness.submitForm(page, '/place', { latitude: '47.0708' });
    assert.equal(response.status(), 200);
    seen = await view(page);
    assertFits('/site after the correction', seen);
    assert.ok(seen.h2.includes('Frühere Fassungen des Ortes'), seen.h2.join());
    assert.match(seen.text, /Anmeldung/);
    await shot(page, 'site-history', viewport);
    await context.close();
  });
}

// The API is for scripts: asked in German, it answers in English, its
// warnings as they were (the texts of server/languages/en.txt).
test('the API answers a German caller in English', async () => {
  const german = { 'Accept-Language': 'de' };
  const site = await harness.ask(base, 'POST', '/api/sites', JSON.stringify(
    { observer: 'BG Graz, API', latitude: '47.0707', longitude: '-15.4395' }), '', german);
  assert.equal(site.status, 201, site.body);
  const { key, warnings } = JSON.parse(site.body);
  assert.match(warnings[0], /^The point \(47\.0707, -15\.4395\) lies at sea on the campaign's map/);
  const own = await harness.ask(base, 'POST', '/api/entries', JSON.stringify({
    observer: 'BG Graz, API', latitude: '47.0707', longitude: '-15.4395', contact: 'IV',
    time: '11:23:12.1' }), key, german);
  assert.equal(own.status, 201, own.body);
  assert.match(JSON.parse(own.body).warning,
    / than predicted for your site \(.* UT\): the site's coordinates wrong\? the longitude's sign changed fits\.$/);
});
