// What every browser test of transit-server needs: a campaign made with
// `transit-server init`, the server on a port of its own, requests on
// connections of their own, the system's headless Chromium, and pages,
// forms and tables read as a person reads them.
//
// Environment: TRANSIT_SERVER (the built program), TRANSIT_EXAMPLES (the
// examples folder), CHROMIUM (default /usr/bin/chromium), TRANSIT_WAIT_MS
// (the bound of each wait, default 20000; the sanitizer build is slower).
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const server = process.env.TRANSIT_SERVER;
export const examples = process.env.TRANSIT_EXAMPLES;
export const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
export const waitMs = Number(process.env.TRANSIT_WAIT_MS || 20000);

// The two widths every page must serve: a desktop's and a phone's.
export const desktop = { width: 1280, height: 900 };
export const phone = { width: 390, height: 844, isMobile: true, hasTouch: true };

// A folder of its own for one test file's databases, removed by
// removeFolder.
export function makeFolder() {
  assert.ok(server, 'TRANSIT_SERVER names no program');
  assert.ok(examples, 'TRANSIT_EXAMPLES names no folder');
  return mkdtempSync(join(tmpdir(), 'transit-browser-'));
}

export function removeFolder(folder) {
  if (folder) rmSync(folder, { recursive: true, force: true });
}

// Runs `transit-server init` with the campaign's options (date, planet,
// kind, title, and any more arguments) and returns the organiser's token.
export function initCampaign(db, { date, planet, kind, title, more = [] }) {
  const run = spawnSync(server, ['init', '--db', db, '--date', date, '--planet', planet,
    '--kind', kind, '--title', title, ...more], { encoding: 'utf8', timeout: waitMs });
  assert.equal(run.status, 0, `init failed: ${run.stderr}`);
  assert.equal(run.stderr, '');
  const lines = run.stdout.split('\n');
  assert.equal(lines.length, 3, `init printed: ${run.stdout}`);
  assert.equal(lines[0], `campaign: ${title}`);
  assert.match(lines[1], /^token: [A-Za-z0-9_-]{43}$/);
  return lines[1].slice('token: '.length);
}

// Starts the server on a port the kernel picks and resolves, once it has
// written its line, to { base, child, stderr() }: base is its address
// without the last slash, stderr() what it has written there so far.
export function startServer(db, more = ['--rate-limit', '0']) {
  const child = spawn(server, ['--db', db, '--listen', '127.0.0.1:0', ...more],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let err = '';
  child.stderr.setEncoding('utf8');
  child.stderr.on('data', (text) => { err += text; });
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`no listening line: ${err}`)), waitMs);
    child.on('exit', (code) => reject(new Error(`the server exited (${code}): ${err}`)));
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (text) => {
      out += text;
      const line = out.match(/^transit-server: listening on (http:\/\/127\.0\.0\.1:\d+\/)\n/);
      if (line) {
        clearTimeout(timer);
        resolve({ base: line[1].slice(0, -1), child, stderr: () => err });
      }
    });
  });
}

// Stops a started server with SIGTERM, kills it when it does not end in
// time, and resolves to { code, signal }.
export function stopServer(running) {
  const child = running && running.child;
  if (!child || child.exitCode !== null || child.signalCode !== null) {
    return Promise.resolve(child ? { code: child.exitCode, signal: child.signalCode } : null);
  }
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
// kept-alive connection), bounded; resolves to { status, headers, body }.
// A body is sent as JSON; key, when given, is the site's.
export function ask(base, method, path, body, key, more = {}) {
  const headers = body === undefined ? { ...more } : { 'Content-Type': 'application/json', ...more };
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
      response.on('end', () => resolve({
        status: response.statusCode, headers: response.headers, body: text,
      }));
    });
    request.on('timeout', () => request.destroy(new Error(`${method} ${path}: no answer`)));
    request.on('error', reject);
    request.end(body);
  });
}

export async function getJson(base, path) {
  const answer = await ask(base, 'GET', path);
  assert.equal(answer.status, 200, path);
  return JSON.parse(answer.body);
}

export function launchBrowser() {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    // --no-sandbox: the tests may run as root, where Chromium's sandbox
    // does not start.
    args: ['--headless=new', '--no-sandbox', '--disable-gpu'],
    timeout: waitMs,
    protocolTimeout: 2 * waitMs,
  });
}

// A page of the browser that records every dialog a script opens (and
// dismisses it), at the viewport given (a phone's by default).
export async function newPage(browser, { javaScript, viewport = phone }) {
  const page = await browser.newPage();
  page.setDefaultTimeout(waitMs);
  page.setDefaultNavigationTimeout(waitMs);
  page.dialogs = [];
  page.on('dialog', (dialog) => {
    page.dialogs.push(dialog.message());
    dialog.dismiss().catch(() => {});
  });
  await page.setJavaScriptEnabled(javaScript);
  await page.setViewport(viewport);
  return page;
}

// The page's widths: what it spans and what the screen shows.
export function pageWidths(page) {
  return page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
}

// Opens base + path, expecting 200, a viewport meta and no sideways scroll.
export async function open(page, base, path) {
  const response = await page.goto(`${base}${path}`);
  assert.equal(response.status(), 200, path);
  assert.ok(await page.$('meta[name="viewport"]'), `${path} has no viewport meta`);
  // On a phone's screen the page scrolls down, never sideways.
  const widths = await pageWidths(page);
  assert.ok(widths[0] <= widths[1], `${path} is ${widths[0]} px wide on a ${widths[1]} px screen`);
  return response;
}

// Fills the named inputs of the form whose action ends in `action` (a
// select is selected), and submits it with its button, as a person would.
export async function submitForm(page, action, values) {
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

export async function fieldValue(page, name) {
  return page.$eval(`[name="${name}"]`, (element) => element.value);
}

// The error paragraph of a field: it stands after the field's input, with
// no other input between them.
export async function errorBeside(page, name) {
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
export async function tableRows(page, id) {
  return page.$$eval(`#${id} tr`, (rows) => rows.map((row) =>
    [...row.querySelectorAll('td, th')].map((cell) => cell.textContent.trim())));
}

// Registers a site through the form and returns the path of its private
// link, which the page shows: the address bar shows /site, the key kept in
// a cookie.
export async function registerSite(page, base, observer, site) {
  await open(page, base, '/register');
  const response = await submitForm(page, '/register', { observer, ...site });
  assert.equal(response.status(), 200, 'registering');
  assert.equal(new URL(page.url()).pathname, '/site', 'the key is still in the address');
  const path = await page.$eval('#private-link a', (a) => new URL(a.href).pathname);
  assert.match(path, /^\/site\/[^/]+$/);
  return path;
}

// Seconds of the day of a clock time "hh:mm:ss[.s]".
export function seconds(clock) {
  const [h, m, s] = clock.split(':').map(Number);
  return h * 3600 + m * 60 + s;
}

// (Imports are hoisted: the helpers below read files.)
import { readFileSync } from 'node:fs';

// The rows of a campaign file of the examples, as objects of the CSV's
// fields (the file has no quoted cells).
export function exampleRows(file) {
  const lines = readFileSync(join(examples, file), 'utf8')
    .split('\n')
    .filter((line) => line !== '' && !line.startsWith('#'));
  const names = lines[0].split(',');
  return lines.slice(1).map((line) => {
    const values = line.split(',');
    return Object.fromEntries(names.map((name, i) => [name, values[i]]));
  });
}

// Posts rows through the API a few at a time, as a handful of observers
// would, each observer's site registered (through POST /api/sites) with
// its first row; resolves to the entries' answers, { status, body }, in the
// rows' order.
export async function postRows(base, rows, inFlight = 4) {
  const keys = new Map();
  const key = (row) => {
    if (!keys.has(row.observer)) {
      const site = { observer: row.observer, latitude: row.latitude, longitude: row.longitude };
      if (row.height !== undefined) site.height = row.height;
      keys.set(row.observer, ask(base, 'POST', '/api/sites', JSON.stringify(site))
        .then((answer) => (answer.status === 201 ? JSON.parse(answer.body).key : '')));
    }
    return keys.get(row.observer);
  };
  const post = async (row) =>
    ask(base, 'POST', '/api/entries', JSON.stringify(row), await key(row));
  const answers = [];
  for (let i = 0; i < rows.length; i += inFlight) {
    answers.push(...await Promise.all(rows.slice(i, i + inFlight).map(post)));
  }
  return answers;
}

// Waits (bounded) until the live result includes every committed change,
// and resolves to it.
export async function resultSettled(base) {
  const deadline = Date.now() + waitMs;
  for (;;) {
    const result = await getJson(base, '/api/result');
    if (result.revision === result.database_revision) return result;
    assert.ok(Date.now() < deadline,
      `the result is at revision ${result.revision} of ${result.database_revision}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
