// The page in headless Chromium, used as a person uses it: touches typed into the editor key by
// key, the proof awaited, what the page shows read back and held against the command line.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { launchChromium } from './browser.mjs';
import { serve } from './server.mjs';
import {
  commandLine,
  pageError,
  pageFolder,
  root,
  touchFiles,
  whyNotTypeable,
} from './common.mjs';

const proofTimeout = 120000;

let server;
let browser;
const outsideRequests = [];
const dialogs = [];

before(async () => {
  assert.ok(fs.existsSync(path.join(pageFolder, 'index.html')), `no page built in ${pageFolder}`);
  server = await serve(pageFolder);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A new page on the built folder (or at url), watched for requests outside the folder and for
// dialogs, which no text of a touch may open.
async function openPage(url = server.url, viewport = { width: 1280, height: 900 }) {
  const context = await browser.newContext({ viewport, acceptDownloads: true });
  const page = await context.newPage();
  const folder = url.startsWith('file:') ? pathToFileURL(pageFolder).href + '/' : server.url;
  page.on('request', (request) => {
    const address = request.url();
    const own = address.startsWith(folder) || address.startsWith(`blob:${new URL(server.url).origin}/`);
    const ownFromDisk = folder.startsWith('file:') && address.startsWith('blob:null/');
    if (!own && !ownFromDisk) {
      outsideRequests.push(address);
    }
  });
  page.on('dialog', async (dialog) => {
    dialogs.push(dialog.message());
    await dialog.dismiss();
  });
  await page.goto(url);
  await idle(page);
  return page;
}

function editor(page) {
  return page.getByRole('textbox', { name: 'Touch' });
}

async function idle(page) {
  await page.waitForFunction(() => document.body.dataset.state === 'idle', null, {
    timeout: proofTimeout,
  });
}

// Empties the editor with the keyboard and types text into it key by key.
async function typeTouch(page, text) {
  await editor(page).click();
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Delete');
  await page.keyboard.type(text);
}

// Pastes text into the editor as a person pastes from the clipboard: for the long golden inputs,
// which would take minutes key by key.
async function pasteTouch(page, text) {
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  await editor(page).click();
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Control+V');
}

// Every example is typed key by key, and every golden input up to this many bytes; a longer one
// is pasted (seven of them, which would take minutes more key by key).
const longestTyped = 500;

// Waits until the page has proved what is in the editor and shows the printed touch expected.
async function printedTouch(page, expected) {
  try {
    await page.waitForFunction(
      (text) =>
        document.body.dataset.state === 'idle' &&
        document.getElementById('printed').textContent === text,
      expected,
      { timeout: proofTimeout },
    );
  } catch {
    // Shown as the difference of the two texts.
  }
  return page.locator('#printed').evaluate((node) => node.textContent);
}

// The touch as the page downloads it: what the editor holds.
async function downloadedTouch(page) {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Download touch' }).click(),
  ]);
  return fs.readFileSync(await download.path(), 'utf8');
}

async function messages(page) {
  return page.locator('#messages li').allTextContents();
}

// Standard error as the page lists it: a line each, a warning with a place as a link to it.
function listedMessages(stderr) {
  const lines = stderr.split('\n');
  if (lines[lines.length - 1] === '') {
    lines.pop();
  }
  if (lines.length === 0) {
    return ['None.'];
  }
  return lines.map((line) =>
    line.replace(/^.*?:(\d+):(\d+): warning: /, 'Line $1, column $2: warning: '),
  );
}

describe('the printed touch', () => {
  test('equals the command line byte for byte for every example and golden input', async (t) => {
    const { files, leftOut } = touchFiles();
    t.diagnostic(`left out, they need arguments of the command line: ${leftOut.join(', ')}`);
    const page = await openPage();
    for (const file of files) {
      const name = path.relative(root, file);
      const bytes = fs.readFileSync(file);
      const why = whyNotTypeable(bytes);
      if (why !== null) {
        t.diagnostic(`not typed, ${name} ${why} (the core module test runs it)`);
        continue;
      }
      await t.test(name, async () => {
        const text = bytes.toString('utf8');
        const expected = commandLine(bytes);
        if (bytes.length > longestTyped && !file.endsWith('.touch')) {
          await pasteTouch(page, text);
        } else {
          await typeTouch(page, text);
        }
        assert.equal(await printedTouch(page, expected.stdout.toString('utf8')), expected.stdout.toString('utf8'));
        assert.deepEqual(await messages(page), listedMessages(pageError(expected.stderr.toString('utf8'))));
        assert.equal(await downloadedTouch(page), text, 'the editor holds the touch as typed');
      });
    }
    await page.context().close();
  });

  test('downloads as the command line prints it', async () => {
    const page = await openPage();
    const touch = '#7 "Downloaded" (14)';
    const expected = commandLine(Buffer.from(touch)).stdout.toString();
    await typeTouch(page, touch);
    await printedTouch(page, expected);
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Download printed touch' }).click(),
    ]);
    assert.equal(fs.readFileSync(await download.path(), 'utf8'), expected);
    await page.context().close();
  });
});

describe('the verdict', () => {
  const cases = [
    { touch: '#7 "Plain" (14)', word: 'True', summary: '84 Stedman Triples Plain', detail: '' },
    {
      touch: '#7 <5 7 9 11 13> 13s 11s 11s 13s',
      word: 'False',
      summary: '252 Stedman Triples',
      detail: /^\d+ repeated rows; first repeated pair: rows \d+ and \d+ are both \d{7}; rounds occurs after 252 changes$/,
    },
    { touch: '#7 (7)', word: 'Does not come round', summary: '50 Stedman Triples', detail: '' },
    {
      // Above the page's bound of changes, below the command line's.
      touch: 'A[B[C[D[E[F[(22)] F F F F F F F F F] E E E E E E E E E] D D D D D D D D D] C C C C C C C C C] B B B B B B B B B] A A A',
      word: 'Not proved',
      summary: '',
      detail: 'error: Touch too long: it rings 52800008 changes, more than the 40000000 that can be proved',
    },
  ];
  test('reads true, false, never round and refused, with the length and the title', async (t) => {
    const page = await openPage();
    for (const c of cases) {
      await t.test(c.touch, async () => {
        await typeTouch(page, c.touch);
        await page.waitForTimeout(300); // the typing has stopped: the proof starts
        await idle(page);
        assert.equal(await page.locator('#verdict-word').textContent(), c.word);
        assert.equal(await page.locator('#verdict-summary').textContent(), c.summary);
        const detail = await page.locator('#verdict-detail').textContent();
        if (c.detail instanceof RegExp) {
          assert.match(detail, c.detail);
        } else {
          assert.equal(detail, c.detail);
        }
      });
    }
    await page.context().close();
  });
});

describe('places and panels', () => {
  test('an unexpected token is marked at its place', async (t) => {
    // "Q" names no block: "Unexpected Token 3b" and, with the warnings, its place.
    const touch = '#7\n(14)Q 3';
    const expected = commandLine(Buffer.from(touch)).stderr.toString();
    const place = /^<stdin>:(\d+):(\d+): warning: /m.exec(expected);
    if (place === null) {
      t.skip('the command line gives no place for the token yet (the warnings with places are not on this branch)');
      return;
    }
    // The token at the place the warning names: its characters up to the next blank.
    const line = touch.split('\n')[Number(place[1]) - 1];
    const token = line.slice(Number(place[2]) - 1).split(' ')[0];
    const page = await openPage();
    await typeTouch(page, touch);
    await page.waitForTimeout(300);
    await idle(page);
    const mark = page.locator('.cm-mark-warning').first();
    assert.equal(await mark.textContent(), token);
    assert.equal(await mark.evaluate((node) => node.closest('.cm-line').textContent), line);
    // Choosing the warning puts the cursor on the token.
    await page.locator('#messages button').first().click();
    assert.equal(
      await page.evaluate(() => document.getElementById('editor').shadowRoot.getSelection().toString()),
      token,
    );
    await page.context().close();
  });

  test('choosing a clashing pair shows the rows of both sixes', async (t) => {
    const page = await openPage();
    await typeTouch(page, '#7 <5 7 9 11 13> 13s 11s 11s 13s');
    await page.waitForTimeout(300);
    await idle(page);
    const panel = (await page.locator('#falseness').textContent()) ?? '';
    if (panel.startsWith('Not available: this build of sixes writes no JSON document')) {
      t.skip('the core writes no JSON document yet (--json is not on this branch)');
      await page.context().close();
      return;
    }
    const pair = page.locator('#falseness .pairs button').first();
    await pair.click();
    assert.equal(await pair.getAttribute('aria-pressed'), 'true');
    const columns = page.locator('#pair-rows pre');
    await columns.nth(1).waitFor();
    const shared = await page.locator('#pair-rows .shared').allTextContents();
    assert.ok(shared.length >= 2, 'a row shared by the two sixes is marked in both');
    for (const k of [0, 1]) {
      const rows = (await columns.nth(k).textContent()).trim().split('\n');
      assert.ok(rows.length >= 1 && rows.every((row) => /^\d{7}$/.test(row)), rows.join(' '));
    }
    await page.context().close();
  });
});

describe('links, examples and keyboard', () => {
  test('a link with a touch in its fragment opens that touch, and Share link makes one', async () => {
    const touch = '#7 "From a link" <5 7 9 11 13> A[7 11] A\n{ shared }';
    const expected = commandLine(Buffer.from(touch)).stdout.toString();
    const page = await openPage(`${server.url}#touch=${encodeURIComponent(touch)}`);
    assert.equal(await printedTouch(page, expected), expected);

    await typeTouch(page, '#7 (14) {typed}');
    await page.getByRole('button', { name: 'Share link' }).click();
    const link = await page.getByRole('textbox', { name: /Link to this touch/ }).inputValue();
    assert.ok(link.startsWith(`${server.url}#touch=`), link);
    const opened = await openPage(link);
    assert.equal(await downloadedTouch(opened), '#7 (14) {typed}');
    await opened.context().close();
    await page.context().close();
  });

  test('opens from disk and proves there too', async () => {
    const file = path.join(root, 'examples', 'stedman-triples-672-example.touch');
    const expected = commandLine(fs.readFileSync(file)).stdout.toString();
    const page = await openPage(pathToFileURL(path.join(pageFolder, 'index.html')).href);
    assert.equal(await printedTouch(page, expected), expected);
    await page.context().close();
  });

  test('works with the keyboard alone at a phone width, every control labelled', async () => {
    const page = await openPage(server.url, { width: 390, height: 800 });
    assert.ok(
      await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
      'nothing wider than the phone',
    );
    for (const name of ['Share link', 'Download touch', 'Download printed touch']) {
      await page.getByRole('button', { name }).waitFor();
    }
    await page.getByRole('combobox', { name: 'Example' }).waitFor();
    await page.getByRole('status').waitFor();
    await page.getByRole('region', { name: 'The printed touch, as sixes prints it' }).waitFor();
    await page.getByRole('region', { name: 'Touch', exact: true }).waitFor();

    // Tab from the top reaches the example menu; an arrow key chooses the first example.
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'examples');
    await page.keyboard.press('ArrowDown');
    const first = fs.readdirSync(path.join(root, 'examples')).filter((n) => n.endsWith('.touch')).sort()[0];
    const bytes = fs.readFileSync(path.join(root, 'examples', first));
    const expected = commandLine(bytes).stdout.toString();
    assert.equal(await printedTouch(page, expected), expected);

    // Tab goes on to the editor, where typing and undo work, and on out of it.
    for (let k = 0; k < 4; k++) {
      await page.keyboard.press('Tab');
    }
    assert.equal(await page.evaluate(() => document.activeElement.id), 'editor');
    await page.keyboard.press('Control+End');
    await page.keyboard.type('{x}');
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Tab');
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'editor');
    assert.equal(await downloadedTouch(page), bytes.toString());
    await page.context().close();
  });
});

describe('safety and a long proof', () => {
  test('markup in a title is shown as text', async () => {
    const page = await openPage();
    const touch = '#7 "<img src=x onerror=alert(1)>" (14) "<script>alert(2)</script>"';
    const expected = commandLine(Buffer.from(touch)).stdout.toString();
    await typeTouch(page, touch);
    assert.equal(await printedTouch(page, expected), expected);
    assert.equal(await page.locator('#verdict-summary').textContent(), '84 Stedman Triples <img src=x onerror=alert(1)>');
    assert.equal(await page.locator('img, script:not([src])').count(), 0);
    await page.waitForTimeout(200);
    assert.deepEqual(dialogs, []);
    await page.context().close();
  });

  test('takes keystrokes while ten million changes are proved', async () => {
    // The ten-million-change touch of the benchmarks rung on 20 bells: the same 10,223,624
    // changes, whose rows above 16 bells take the table of whole rows, so that the proof lasts
    // seconds in the page. On 16 bells it is over in a fifth of a second, sooner than a test can
    // be sure to type into it.
    const file = path.join(root, 'bench', 'touches', 'sixteen-10m.touch');
    const touch = fs.readFileSync(file, 'utf8').replace(/^#16 /, '#20 ');
    assert.ok(touch.startsWith('#20 '));
    const page = await openPage();
    await typeTouch(page, touch);
    await page.waitForFunction(() => document.body.dataset.state === 'proving', null, { timeout: 10000 });
    await page.waitForTimeout(300);
    // The page runs script during the proof: it answers, and says the proof is still running.
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'proving');
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' {typed during the proof}');
    // The keystrokes were taken at once, and abandoned the proof to start a new one.
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'pending');
    const expected = commandLine(Buffer.from(`${touch} {typed during the proof}`)).stdout.toString();
    assert.equal(await printedTouch(page, expected), expected);
    assert.equal(await downloadedTouch(page), `${touch} {typed during the proof}`);
    await page.context().close();
  });
});

describe('requests', () => {
  test('the page asks for nothing outside its own folder', () => {
    assert.deepEqual(outsideRequests, []);
    assert.deepEqual(
      server.requests.filter((url) => !/^\/(index\.html|app\.js|style\.css|editor\.css|favicon\.svg)?(#.*)?$/.test(url)),
      [],
    );
  });
});
