// Every page of transit-server on a phone's 390 px and on a desktop's
// 1280 px, with a campaign as schools fill it: names of 70 to 100
// characters, one of them a single word, over 200 entries (two pages of the
// result), entries rejected by the reduction with its reasons and by the
// organiser, withdrawn and corrected ones, sites awaiting approval, and a
// campaign of positions beside the timings.
// On the phone nothing scrolls sideways, every cell and button is on the
// screen, the tables show a card per row, each value after its header, and
// every button, input, select and link is at least 44 px high and wide; on
// the desktop the tables stay tables.
//
// TRANSIT_SCREENSHOTS=FOLDER keeps a screenshot of each page at each width
// there, to be looked at.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import * as harness from './harness.mjs';
import { desktop, phone, submitForm, tableRows } from './harness.mjs';

const screenshots = process.env.TRANSIT_SCREENSHOTS || '';
const screenshotPixels = 2400;
const touchPixels = 44;
// A phone turned sideways: wider than the cards' 40em, so its tables are
// tables, which must fit it all the same.
const landscape = { width: 844, height: 390, isMobile: true, hasTouch: true };
const campaignDate = '2004-06-08';
// Each observer of the example campaign becomes a school with a long name,
// as schools name themselves (at most the server's 100 characters).
const schools = [
  'Städtisches Gymnasium an der Hoffmann-von-Fallersleben-Straße, Wolfenbüttel',
  'Istituto d’Istruzione Superiore «Galileo Galilei», sezione di astronomia',
  'Escola Secundária Dr. Joaquim Gomes Ferreira Alves, Valadares, Gaia',
  'Collège Jean-Baptiste-Poquelin-dit-Molière, Saint-Germain-en-Laye',
  'Zespół Szkół Ogólnokształcących nr 2 im. Mikołaja Kopernika, Toruń',
];
// One long word, which only a break anywhere keeps on a phone's screen.
const oneWord = (observer) =>
  `Schulsternwartenarbeitsgemeinschaft${observer.replace(/\W/g, '')}Donaudampfschifffahrtsschule`;
const rowsPosted = 300;
const rejectedByOrganiser = [3, 17, 40, 41, 150];
const positionsDate = '2012-06-06';
const positionsPosted = 60;
// A site of the browser's own, its name one word of 99 characters.
const ownSite = { latitude: '40.894', longitude: '-3.231', height: '744' };
const ownName = 'Grundschulsternwartenarbeitsgemeinschaft' +
  'DonaudampfschifffahrtsgesellschaftskapitänsschuleMadridNord';

let folder;
let browser;
const open = {};      // the campaign whose sites count at once
const approved = {};  // the campaign of --sites approved
const positions = {}; // a campaign of positions
// The pages to measure: { name, campaign, path, status, context }, each
// looked at in the browser context that holds the cookies it needs.
const pages = [];

function longName(observer, index) {
  const name = index % 7 === 3 ? oneWord(observer)
    : `${observer}: ${schools[index % schools.length]}`;
  return [...name].slice(0, 100).join('');
}

async function startCampaign(into, title, more, { date = campaignDate, kind = 'timings' } = {}) {
  const db = join(folder, `${title.replace(/\W/g, '-')}.db`);
  into.token = harness.initCampaign(db, { date, planet: 'venus', kind, title, more });
  into.running = await harness.startServer(db);
  into.base = into.running.base;
}

// The example's rows under the schools' names.
function schoolRows(count, file = 'campaign-2004-venus-timings.csv') {
  const rows = harness.exampleRows(file).slice(0, count);
  const names = new Map();
  return rows.map((row) => {
    if (!names.has(row.observer)) names.set(row.observer, longName(row.observer, names.size));
    return { ...row, observer: names.get(row.observer) };
  });
}

async function judge(campaign, id, verb) {
  const answer = await harness.ask(campaign.base, 'POST', `/api/entries/${id}/${verb}`, '{}',
    campaign.token);
  assert.equal(answer.status, 200, `${verb} ${id}: ${answer.body}`);
}

// The organiser's session in a browser context: the secret link sets its
// cookie.
async function organiserSession(page, campaign) {
  const response = await page.goto(`${campaign.base}/organiser?token=${campaign.token}`);
  assert.equal(response.status(), 200);
  assert.equal(new URL(page.url()).pathname, '/organiser');
}

// The browser's own site: registered through the form, its four contacts
// entered at their predicted times, one corrected and one withdrawn (at a
// desktop's width: the pages are measured afterwards); the ids of the
// corrected entry and of the one still open to correct.
async function ownEntries(page, campaign, name) {
  await harness.registerSite(page, campaign.base, name, ownSite);
  const contacts = await tableRows(page, 'contacts');
  const ids = [];
  for (const cells of contacts.slice(1)) {
    const ut = cells[1].match(/\d\d:\d\d:\d\d/);
    if (!ut || !['I', 'II', 'III', 'IV'].includes(cells[0])) continue;
    const response = await submitForm(page, '/entries',
      { contact: cells[0], time: ut[0], date: campaignDate, uncertainty: '2' });
    assert.equal(response.status(), 200, `contact ${cells[0]}`);
    ids.push(new URL(page.url()).searchParams.get('saved'));
  }
  assert.ok(ids.length >= 3, `the site has ${ids.length} contacts to enter`);
  await page.goto(`${campaign.base}/site?correct=${ids[0]}`);
  const corrected = await submitForm(page, `/entries/${ids[0]}/correct`, { uncertainty: '3' });
  assert.equal(corrected.status(), 200);
  const [withdrawn] = await Promise.all([
    page.waitForNavigation(),
    page.click(`form[action$="/entries/${ids[1]}/withdraw"] button`),
  ]);
  assert.equal(withdrawn.status(), 200);
  return { saved: ids[0], correct: ids[2] };
}

before(async () => {
  folder = harness.makeFolder();
  browser = await harness.launchBrowser();
  await startCampaign(open, 'Schools of Europe and beyond, the transit of Venus of 8 June 2004',
    []);
  await startCampaign(approved, 'Approved sites only', ['--sites', 'approved']);

  const answers = await harness.postRows(open.base, schoolRows(rowsPosted));
  const made = answers.filter((answer) => answer.status === 201).length;
  assert.ok(made > 250, `${made} of ${rowsPosted} entries made`);
  for (const id of rejectedByOrganiser) await judge(open, id, 'reject');

  const user = await browser.createBrowserContext();
  const page = await harness.newPage(user, { javaScript: false, viewport: desktop });
  const own = await ownEntries(page, open, ownName);
  await organiserSession(page, open);
  const result = await harness.resultSettled(open.base);
  assert.ok(result.rejected > 0, 'the reduction rejected no entry');
  await page.close();

  // The browser's own site and three schools of the approved campaign
  // wait, with their entries; a fourth school (site 2) is approved, so that
  // the organiser sees both tables.
  const waiting = await browser.createBrowserContext();
  const placer = await browser.createBrowserContext();
  const pendingPage = await harness.newPage(waiting, { javaScript: false, viewport: desktop });
  const pendingOwn = await ownEntries(pendingPage, approved, ownName.replace('Madrid', 'Wartet'));
  await organiserSession(pendingPage, approved);
  await pendingPage.close();
  const more = await harness.postRows(approved.base, schoolRows(12));
  assert.ok(more.filter((answer) => answer.status === 201).length >= 8);
  const approve = await harness.ask(approved.base, 'POST', '/api/sites/2/approve', '{}',
    approved.token);
  assert.equal(approve.status, 200, approve.body);
  await harness.resultSettled(approved.base);

  // A campaign of positions: the places of 2012 from the example, and one
  // of the browser's own, entered through the form at the first row's site.
  await startCampaign(positions, 'Positions of Venus, 6 June 2012', [],
    { date: positionsDate, kind: 'positions' });
  const placeRows = schoolRows(positionsPosted, 'campaign-2012-venus-positions.csv');
  const placed = await harness.postRows(positions.base, placeRows);
  assert.ok(placed.filter((answer) => answer.status === 201).length > positionsPosted / 2);
  const placesPage = await harness.newPage(placer, { javaScript: false, viewport: desktop });
  const [first] = harness.exampleRows('campaign-2012-venus-positions.csv');
  await harness.registerSite(placesPage, positions.base, ownName,
    { latitude: first.latitude, longitude: first.longitude, height: first.height });
  const place = await submitForm(placesPage, '/entries',
    { time: first.time, x: first.x, y: first.y, date: first.date });
  assert.equal(place.status(), 200, 'the position is not saved');
  const placeId = new URL(placesPage.url()).searchParams.get('saved');
  await placesPage.close();
  await harness.resultSettled(positions.base);

  const fresh = await browser.createBrowserContext();
  const randomKey = 'A'.repeat(43);
  pages.push(
    { name: 'home', campaign: open, path: '/', status: 200, context: fresh },
    { name: 'register', campaign: open, path: '/register', status: 200, context: fresh },
    { name: 'register-error', campaign: open, status: 400, context: fresh,
      form: { observer: ownName, latitude: '40,894 N', longitude: '-3.231', height: '744' } },
    { name: 'site', campaign: open, path: `/site?saved=${own.saved}`, status: 200, context: user },
    { name: 'site-correct', campaign: open, path: `/site?correct=${own.correct}`, status: 200,
      context: user },
    { name: 'site-pending', campaign: approved, path: `/site?saved=${pendingOwn.saved}`,
      status: 200, context: waiting },
    { name: 'result', campaign: open, path: '/result', status: 200, context: fresh },
    { name: 'result-page-2', campaign: open, path: '/result?page=2', status: 200, context: fresh },
    { name: 'organiser', campaign: open, path: '/organiser', status: 200, context: user },
    { name: 'organiser-pending', campaign: approved, path: '/organiser', status: 200,
      context: waiting },
    { name: 'positions-site', campaign: positions, path: `/site?saved=${placeId}`,
      status: 200, context: placer },
    { name: 'positions-site-correct', campaign: positions, path: `/site?correct=${placeId}`,
      status: 200, context: placer },
    { name: 'positions-result', campaign: positions, path: '/result', status: 200,
      context: fresh },
    { name: 'message-no-page', campaign: open, path: '/result?page=9', status: 404,
      context: fresh },
    { name: 'message-bad-page', campaign: open, path: '/result?page=zero', status: 400,
      context: fresh },
    { name: 'message-no-site', campaign: open, path: `/site/${randomKey}`, status: 404,
      context: fresh },
    { name: 'message-no-cookie', campaign: open, path: '/site', status: 401, context: fresh },
    { name: 'message-no-session', campaign: open, path: '/organiser', status: 401,
      context: fresh },
  );
});

after(async () => {
  if (browser) await browser.close();
  const ends = [];
  for (const campaign of [open, approved, positions]) {
    ends.push(await harness.stopServer(campaign.running));
  }
  harness.removeFolder(folder);
  assert.deepEqual(ends, Array(3).fill({ code: 0, signal: null }));
});

// Opens one of the pages at a viewport, checking its status.
async function show(entry, viewport) {
  const page = await harness.newPage(entry.context, { javaScript: true, viewport });
  if (entry.form) {
    await page.goto(`${entry.campaign.base}/register`);
    const response = await submitForm(page, '/register', entry.form);
    assert.equal(response.status(), entry.status, entry.name);
  } else {
    const response = await page.goto(`${entry.campaign.base}${entry.path}`);
    assert.equal(response.status(), entry.status, entry.name);
  }
  if (screenshots) {
    mkdirSync(screenshots, { recursive: true });
    // The page's top, down to its first few cards or rows.
    const height = await page.evaluate(() => document.documentElement.scrollHeight);
    await page.screenshot({ path: join(screenshots, `${entry.name}-${viewport.width}.png`),
      clip: { x: 0, y: 0, width: viewport.width, height: Math.min(height, screenshotPixels) },
      captureBeyondViewport: true });
    // And the report at the result's foot, below the cards.
    const report = await page.$('#report');
    const file = join(screenshots, `${entry.name}-report-${viewport.width}.png`);
    if (report) await report.screenshot({ path: file });
  }
  return page;
}

// What a page shows at its viewport, measured in the page: its widths, the
// cells, buttons and fields past the screen's edges, the tables and
// preformatted texts that scroll sideways, the touch targets under 44 px,
// the buttons whose label breaks, and each table of rows (class "cards") as
// its rows and cells lie.
function measure(touch) {
  const shown = (element) => {
    const box = element.getBoundingClientRect();
    return box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== 'hidden';
  };
  const name = (element) => `${element.tagName.toLowerCase()} "${element.textContent.trim()
    .slice(0, 40)}"${element.name ? ` (${element.name})` : ''}`;
  const outside = [];
  let rightmost = 0;
  for (const element of document.querySelectorAll('td, th, button, input, select, textarea')) {
    if (!shown(element)) continue;
    const box = element.getBoundingClientRect();
    rightmost = Math.max(rightmost, box.right);
    if (box.left < 0 || box.right > innerWidth) {
      outside.push(`${name(element)} ${box.left}..${box.right}`);
    }
  }
  const small = [];
  for (const element of document.querySelectorAll('button, input, select, textarea, a')) {
    if (!shown(element)) continue;
    const box = element.getBoundingClientRect();
    if (box.height < touch || box.width < touch) {
      small.push(`${name(element)} ${box.width.toFixed(1)} by ${box.height.toFixed(1)}`);
    }
  }
  // A button's label on one line: "Rej" over "ect" is no label.
  const broken = [...document.querySelectorAll('button')].filter((button) => {
    if (!shown(button)) return false;
    const range = document.createRange();
    range.selectNodeContents(button);
    return new Set([...range.getClientRects()].map((box) => Math.round(box.top))).size > 1;
  }).map(name);
  const scrolling = [...document.querySelectorAll('table, pre')]
    .filter((table) => table.scrollWidth > table.clientWidth).map((table) => table.id);
  const tables = [...document.querySelectorAll('table.cards')].map((table) => {
    const rows = [...table.rows];
    const headers = rows.length ? [...rows[0].cells].map((cell) => cell.textContent.trim()) : [];
    return {
      id: table.id,
      headers,
      headerShown: rows.length > 0 && shown(rows[0]),
      rows: rows.slice(1).map((row) => ({
        display: getComputedStyle(row).display,
        cells: [...row.cells].map((cell) => {
          const box = cell.getBoundingClientRect();
          const before = getComputedStyle(cell, '::before').content;
          return {
            label: cell.getAttribute('data-label'),
            display: getComputedStyle(cell).display,
            top: box.top,
            bottom: box.bottom,
            before,
          };
        }),
      })),
    };
  });
  return {
    widths: [document.documentElement.scrollWidth, innerWidth],
    rightmost,
    outside,
    small,
    broken,
    scrolling,
    tables,
  };
}

// The header each cell of a table's rows carries is its column's.
function checkLabels(where, table) {
  for (const [r, row] of table.rows.entries()) {
    assert.deepEqual(row.cells.map((cell) => cell.label), table.headers,
      `${where}: #${table.id} row ${r + 1}'s data-labels`);
  }
}

test('on a phone every page fits the screen, its tables a card per row', async () => {
  const figures = [];
  for (const entry of pages) {
    const page = await show(entry, phone);
    const seen = await page.evaluate(measure, touchPixels);
    const where = `${entry.name} at ${phone.width} px`;
    // A page too wide for the screen makes a phone zoom out: the screen is
    // then wider than the device.
    assert.equal(seen.widths[1], phone.width, `${where}: zoomed out`);
    assert.ok(seen.widths[0] <= seen.widths[1],
      `${where}: the page is ${seen.widths[0]} px wide on a ${seen.widths[1]} px screen`);
    assert.deepEqual(seen.outside, [], `${where}: past the screen's edges`);
    assert.deepEqual(seen.scrolling, [], `${where}: tables and texts that scroll sideways`);
    assert.deepEqual(seen.small, [], `${where}: touch targets under ${touchPixels} px`);
    assert.deepEqual(seen.broken, [], `${where}: buttons whose label breaks`);
    let cells = 0;
    for (const table of seen.tables) {
      checkLabels(where, table);
      assert.equal(table.headerShown, false, `${where}: #${table.id}'s header row is shown`);
      for (const row of table.rows) {
        assert.equal(row.display, 'block', `${where}: #${table.id} has a row not a card`);
        for (const [c, cell] of row.cells.entries()) {
          cells += 1;
          // The cells of a card stand one below the other, each after its
          // header (an empty one, the buttons', with none).
          if (c > 0) assert.ok(cell.top >= row.cells[c - 1].bottom - 1, `${where}: #${table.id}`);
          const label = cell.label === '' ? 'none' : JSON.stringify(cell.label);
          assert.equal(cell.before, label,
            `${where}: #${table.id}'s cell ${c + 1} shows no header`);
        }
      }
    }
    figures.push(`${entry.name} ${seen.widths[0]}/${seen.widths[1]} px, ${cells} cells to ` +
      `${seen.rightmost.toFixed(1)} px`);
    await page.close();
  }
  console.log(`phone widths: ${figures.join('; ')}`);
});

test('on a desktop and a phone turned sideways the tables stay tables, and fit', async () => {
  let tables = 0;
  for (const [entry, viewport] of pages.flatMap((e) => [[e, desktop], [e, landscape]])) {
    const page = await show(entry, viewport);
    const seen = await page.evaluate(measure, touchPixels);
    const where = `${entry.name} at ${viewport.width} px`;
    assert.equal(seen.widths[1], viewport.width, `${where}: zoomed out`);
    assert.ok(seen.widths[0] <= seen.widths[1], `${where}: ${seen.widths[0]} px wide`);
    assert.deepEqual(seen.outside, [], `${where}: past the screen's edges`);
    assert.deepEqual(seen.scrolling, [], `${where}: tables and texts that scroll sideways`);
    assert.deepEqual(seen.small, [], `${where}: touch targets under ${touchPixels} px`);
    assert.deepEqual(seen.broken, [], `${where}: buttons whose label breaks`);
    for (const table of seen.tables) {
      tables += 1;
      checkLabels(where, table);
      assert.ok(table.headerShown, `${where}: #${table.id} shows no header row`);
      for (const row of table.rows) {
        assert.equal(row.display, 'table-row', `${where}: #${table.id}`);
        assert.deepEqual(new Set(row.cells.map((cell) => `${cell.display} ${cell.top}`)).size, 1,
          `${where}: #${table.id}'s cells are not side by side in one row`);
        assert.ok(row.cells.every((cell) => cell.before === 'none'), `${where}: labels shown`);
      }
    }
    await page.close();
  }
  // At each width: the site's contacts and entries (three pages of
  // timings, two of positions), the result's three pages, the organisers'
  // entries and the sites awaiting approval.
  assert.ok(tables >= 2 * 14, `${tables} tables of rows`);
});

test('the pages measured hold the campaign: rejections with reasons, sites waiting', async () => {
  const page = await show(pages.find((entry) => entry.name === 'organiser'), phone);
  const [headers, ...rows] = await tableRows(page, 'entries');
  assert.ok(rows.length > 250, `${rows.length} entries on the organiser's page`);
  const statuses = rows.map((cells) => cells[headers.indexOf('status')]);
  assert.equal(statuses.filter((s) => s.startsWith('rejected by the organiser')).length,
    rejectedByOrganiser.length);
  assert.ok(statuses.some((s) => /^rejected: ./.test(s)), 'no rejection with its reason');
  assert.ok(statuses.includes('withdrawn'));
  const buttons = await page.$$eval('#entries button', (all) => all.map((b) => b.textContent));
  assert.deepEqual(new Set(buttons), new Set(['Reject', 'Restore']));
  await page.close();
  const pending = await show(pages.find((entry) => entry.name === 'organiser-pending'), phone);
  // The browser's own site and the three schools not approved.
  assert.equal((await tableRows(pending, 'pending')).slice(1).length, 4);
  await pending.close();
});
