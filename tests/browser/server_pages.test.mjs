// transit-server's pages in a real browser: the system's headless Chromium,
// driven by puppeteer-core, against the built server on a port of its own.
// An observer registers a site and sees its predicted contacts, submits a
// timing, sees an error beside a bad field with the text kept, and watches
// the result page refresh itself as entries come in; a name holding a
// script shows as text and runs nothing.
//
// Environment: TRANSIT_SERVER (the built program), TRANSIT_EXAMPLES (the
// examples folder), CHROMIUM (default /usr/bin/chromium), TRANSIT_WAIT_MS
// (the bound of each wait, default 20000; the sanitizer build is slower).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const server = process.env.TRANSIT_SERVER;
const examples = process.env.TRANSIT_EXAMPLES;
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const waitMs = Number(process.env.TRANSIT_WAIT_MS || 20000);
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
let child;
let base;
let childErr = '';
let browser;
// The entries this file has made active, through the pages or the API: the
// live result includes them all once it has caught up.
let activeEntries = 0;

// The example campaign's rows, as objects of the CSV's fields.
function exampleRows() {
  const lines = readFileSync(join(examples, 'campaign-2004-venus-timings.csv'), 'utf8')
    .split('\n')
    .filter((line) => line !== '' && !line.startsWith('#'));
  const names = lines[0].split(',');
  return lines.slice(1).map((line) => {
    const values = line.split(',');
    return Object.fromEntries(names.map((name, i) => [name, values[i]]));
  });
}

// Runs `transit-server init` and returns the organiser's token.
function initCampaign(db) {
  const run = spawnSync(server, ['init', '--db', db, '--date', campaignDate, '--planet',
    'venus', '--kind', 'timings', '--title', campaignTitle], { encoding: 'utf8',
    timeout: waitMs });
  assert.equal(run.status, 0, `init failed: ${run.stderr}`);
  assert.equal(run.stderr, '');
  const lines = run.stdout.split('\n');
  assert.equal(lines.length, 3, `init printed: ${run.stdout}`);
  assert.equal(lines[0], `campaign: ${campaignTitle}`);
  assert.match(lines[1], /^token: [A-Za-z0-9_-]{43}$/);
  return lines[1].slice('token: '.length);
}

// Starts the server on a port the kernel picks and resolves to its address
// once it has written its line.
function startServer(db) {
  // Off: the test seeds more entries in a minute than the default allows.
  child = spawn(server, ['--db', db, '--listen', '127.0.0.1:0', '--rate-limit', '0'],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  child.stderr.setEncoding('utf8');
  child.stderr.on('data', (text) => { childErr += text; });
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`no listening line: ${childErr}`)), waitMs);
    child.on('exit', (code) => reject(new Error(`the server exited (${code}): ${childErr}`)));
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (text) => {
      out += text;
      const line = out.match(/^transit-server: listening on (http:\/\/127\.0\.0\.1:\d+\/)\n/);
      if (line) {
        clearTimeout(timer);
        resolve(line[1].slice(0, -1));
      }
    });
  });
}

// Stops the server with SIGTERM, and kills it when it does not end in time.
function stopServer() {
  if (!child || child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    const timer = setTimeout(() => child.kill('SIGKILL'), waitMs);
    child.on('exit', (code, signal) => {
      clearTimeout(timer);
      resolve({ code, signal });
    });
    child.kill('SIGTERM');
  });
}

// One request on a connection of its own (the server keeps a worker per
// kept-alive connection), bounded; resolves to { status, body }.
function ask(method, path, body, key) {
  const headers = body === undefined ? {} : { 'Content-Type': 'application/json' };
  if (key) headers.Authorization = `Bearer ${key}`;
  return new Promise((resolve, reject) => {
    const request = http.request(`${base}${path}`, {
      method,
      agent: false,
      timeout: waitMs,
      headers,
    }, (response) => {
      let text = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => { text += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, body: text }));
    });
    request.on('timeout', () => request.destroy(new Error(`${method} ${path}: no answer`)));
    request.on('error', reject);
    request.end(body);
  });
}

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

async function getJson(path) {
  const answer = await ask('GET', path);
  assert.equal(answer.status, 200, path);
  return JSON.parse(answer.body);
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

// A page that records every dialog a script opens (and dismisses it).
async function newPage({ javaScript }) {
  const page = await browser.newPage();
  page.setDefaultTimeout(waitMs);
  page.setDefaultNavigationTimeout(waitMs);
  page.dialogs = [];
  page.on('dialog', (dialog) => {
    page.dialogs.push(dialog.message());
    dialog.dismiss().catch(() => {});
  });
  await page.setJavaScriptEnabled(javaScript);
  // A phone's screen.
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  return page;
}

async function open(page, path) {
  const response = await page.goto(`${base}${path}`);
  assert.equal(response.status(), 200, path);
  assert.ok(await page.$('meta[name="viewport"]'), `${path} has no viewport meta`);
  // On a phone's screen the page scrolls down, never sideways.
  const widths = await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
  assert.ok(widths[0] <= widths[1], `${path} is ${widths[0]} px wide on a ${widths[1]} px screen`);
  return response;
}

// Fills the named inputs of the form whose action ends in `action` (a
// select is selected), and submits it with its button, as a person would.
async function submitForm(page, action, values) {
  const form = `form[action$="${action}"]`;
  for (const [name, value] of Object.entries(values)) {
    const field = `${form} [name="${name}"]`;
    const tag = await page.$eval(field, (element) => element.tagName);
    if (tag === 'SELECT') {
      await page.select(field, value);
    } else {
      await page.$eval(field, (element) => { element.value = ''; });
      if (value !== '') await page.type(field, value);
    }
  }
  const [response] = await Promise.all([
    page.waitForNavigation(),
    page.click(`${form} button, ${form} input[type="submit"]`),
  ]);
  return response;
}

async function fieldValue(page, name) {
  return page.$eval(`[name="${name}"]`, (element) => element.value);
}

// The error paragraph of a field: it stands after the field's input, with
// no other input between them.
async function errorBeside(page, name) {
  return page.evaluate((name) => {
    const input = document.querySelector(`[name="${name}"]`);
    const error = document.getElementById(`error-${name}`);
    if (!input || !error || !error.classList.contains('error')) return null;
    if (!(input.compareDocumentPosition(error) & Node.DOCUMENT_POSITION_FOLLOWING)) return null;
    const inputs = [...document.querySelectorAll('input, select, textarea')];
    const between = inputs.filter((other) => other !== input &&
      (input.compareDocumentPosition(other) & Node.DOCUMENT_POSITION_FOLLOWING) &&
      (other.compareDocumentPosition(error) & Node.DOCUMENT_POSITION_FOLLOWING));
    return between.length === 0 ? error.textContent : null;
  }, name);
}

// The rows of a table, each a list of its cells' texts.
async function tableRows(page, id) {
  return page.$$eval(`#${id} tr`, (rows) => rows.map((row) =>
    [...row.querySelectorAll('td, th')].map((cell) => cell.textContent.trim())));
}

// Registers a site through the form and returns the path of its private
// link, which the page shows: the address bar shows /site, the key kept in
// a cookie.
async function registerSite(page, observer, site) {
  await open(page, '/register');
  const response = await submitForm(page, '/register', { observer, ...site });
  assert.equal(response.status(), 200, 'registering');
  assert.equal(new URL(page.url()).pathname, '/site', 'the key is still in the address');
  const path = await page.$eval('#private-link a', (a) => new URL(a.href).pathname);
  assert.match(path, /^\/site\/[^/]+$/);
  return path;
}

function seconds(clock) {
  const [h, m, s] = clock.split(':').map(Number);
  return h * 3600 + m * 60 + s;
}

before(async () => {
  assert.ok(server, 'TRANSIT_SERVER names no program');
  assert.ok(examples, 'TRANSIT_EXAMPLES names no folder');
  folder = mkdtempSync(join(tmpdir(), 'transit-browser-'));
  const db = join(folder, 'campaign.db');
  initCampaign(db);
  base = await startServer(db);
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    // --no-sandbox: the tests may run as root, where Chromium's sandbox
    // does not start.
    args: ['--headless=new', '--no-sandbox', '--disable-gpu'],
    timeout: waitMs,
    protocolTimeout: 2 * waitMs,
  });
});

after(async () => {
  if (browser) await browser.close();
  const end = await stopServer();
  if (folder) rmSync(folder, { recursive: true, force: true });
  assert.deepEqual(end, { code: 0, signal: null }, `SIGTERM did not end it cleanly: ${childErr}`);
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
