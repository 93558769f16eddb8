// transit-server's pages in the reader's language, in headless Chromium: a
// German browser gets the home page in German; the link to English turns
// the pages English, and they stay so from page to page although the
// browser still asks for German; the link back turns them German again.
// The texts expected are server/languages/en.txt's and de.txt's.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import * as harness from './harness.mjs';
import { desktop, phone } from './harness.mjs';

const campaignTitle = 'Schulen & Co, Venus 2004';

let folder;
let running;
let base;
let browser;

before(async () => {
  folder = harness.makeFolder();
  const db = join(folder, 'campaign.db');
  harness.initCampaign(db, { date: '2004-06-08', planet: 'venus', kind: 'timings',
    title: campaignTitle });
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

// A page of a browser context of its own (its own cookies), whose browser
// asks for German as an Austrian one does.
async function germanPage(viewport) {
  const context = await browser.createBrowserContext();
  const page = await harness.newPage(context, { javaScript: false, viewport });
  await page.setExtraHTTPHeaders({ 'Accept-Language': 'de-AT,de;q=0.9,en;q=0.5' });
  return { context, page };
}

// What a reader sees of the page's language: html lang, the heading, the
// list's text, and the links to the other languages by their names.
function languageView(page) {
  return page.evaluate(() => ({
    lang: document.documentElement.lang,
    heading: document.querySelector('h1').textContent,
    text: document.body.innerText,
    links: [...document.querySelectorAll('#languages a')].map((a) => ({
      name: a.textContent, lang: a.lang, hreflang: a.hreflang,
    })),
  }));
}

async function follow(page, selector) {
  const [response] = await Promise.all([page.waitForNavigation(), page.click(selector)]);
  assert.equal(response.status(), 200, selector);
  return response;
}

for (const [width, viewport] of [['desktop', desktop], ['phone', phone]]) {
  test(`a German browser gets the home page in German (${width})`, async () => {
    const { context, page } = await germanPage(viewport);
    const response = await harness.open(page, base, '/');
    assert.match(response.headers().vary, /Accept-Language/);
    const view = await languageView(page);
    assert.equal(view.lang, 'de');
    assert.equal(view.heading, campaignTitle);  // as the organiser wrote it
    assert.match(view.text, /Der Venusdurchgang vom 2004-06-08: die Kontakte I und IV/);
    assert.match(view.text, /Melden Sie Ihren Beobachtungsort an, um seine Kontaktzeiten zu sehen/);
    assert.match(view.text, /Das bisherige Ergebnis/);
    assert.doesNotMatch(view.text, /Register your site/);
    assert.deepEqual(view.links, [{ name: 'English', lang: 'en', hreflang: 'en' }]);
    // The link stands inside the screen, a target a finger hits.
    const box = await (await page.$('#languages a')).boundingBox();
    assert.ok(box.x >= 0 && box.x + box.width <= viewport.width, `the link is at ${box.x}`);
    assert.ok(box.width >= 44 && box.height >= 44, `the link is ${box.width} x ${box.height} px`);
    await context.close();
  });
}

test('the link to English switches the pages, and the choice stays', async () => {
  const { context, page } = await germanPage(phone);
  await harness.open(page, base, '/');
  await follow(page, '#languages a[hreflang="en"]');
  let view = await languageView(page);
  assert.equal(new URL(page.url()).pathname, '/');
  assert.equal(view.lang, 'en');
  assert.match(view.text, /Register your site to see its contacts and to enter your contact timings/);
  assert.deepEqual(view.links, [{ name: 'Deutsch', lang: 'de', hreflang: 'de' }]);

  // Onwards by the page's own link, and by the address bar: still English.
  await follow(page, 'a[href="/result"]');
  view = await languageView(page);
  assert.equal(view.lang, 'en');
  assert.equal(new URL(page.url()).search, '');
  const site = await page.goto(`${base}/site`);
  assert.equal(site.status(), 401);  // no site's cookie yet
  assert.equal((await languageView(page)).heading, 'Your site');

  // Back to German from the result page: the link keeps the page.
  await harness.open(page, base, '/result');
  await follow(page, '#languages a[hreflang="de"]');
  assert.equal(new URL(page.url()).pathname, '/result');
  assert.equal((await languageView(page)).lang, 'de');
  await harness.open(page, base, '/');
  assert.match((await languageView(page)).text, /Melden Sie Ihren Beobachtungsort an/);
  await context.close();
});
