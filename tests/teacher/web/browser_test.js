// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's pages in a real browser (Debian's Chromium through
// Playwright): rows appear and change as stations report, a silent station
// turns grey, the results sort and filter, the item analysis of a known
// class shows the known figures, and the XLSX downloads equal to the data.
//   node browser_test.js TEVRIX_TEACHER TVF SOURCE_DIR SCREENSHOT_DIR
// The server is the real one, on loopback, and the stations are played by
// this script, report by report, over the stations' protocol.
"use strict";

const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const readline = require("readline");
const { beginBlock, progressBlock, resultBlock, exchange } = require("./station.js");

const [teacher, tvf, sourceDir, screenshots] = process.argv.slice(2);
const { chromium } = require(path.join(sourceDir, "node_modules", "playwright-core"));

const UID = "{5A0C7E21-3B4D-4F6A-9E8B-7C6D5E4F3A2B}";
const failures = [];
function expect(what, got, wanted) {
  const same = JSON.stringify(got) === JSON.stringify(wanted);
  if (!same) failures.push(`${what}: got ${JSON.stringify(got)}, expected ${JSON.stringify(wanted)}`);
}

// The teacher's server on loopback, with its database and its tests in
// `folder`; report() plays a station sending one report.
async function startServer(folder) {
  const child = spawn(teacher, ["serve", "--tests", path.join(folder, "tests"), "--port", "0",
    "--http-port", "0", "--listen", "127.0.0.1", "--quiet",
    "--database", "sqlite://" + path.join(folder, "teacher.sqlite")],
    { stdio: ["ignore", "pipe", "inherit"], env: Object.assign({}, process.env, { XDG_DATA_HOME: folder }) });
  const lines = readline.createInterface({ input: child.stdout });
  const said = [];
  const waiting = [];
  lines.on("line", (line) => (waiting.length ? waiting.shift()(line) : said.push(line)));
  const next = () => (said.length ? Promise.resolve(said.shift()) : new Promise((resolve) => waiting.push(resolve)));
  const stations = Number((await next()).split(" ").pop());
  const port = Number((await next()).split(" ").pop());
  return {
    port,
    async report(message) {
      if (message.Report === "begin")
        await exchange(stations, "INFOBEGIN", [], beginBlock(message.RunId, message.Record));
      else if (message.Report === "progress")
        await exchange(stations, "INFOPROCESS", [], progressBlock(message));
      else
        await exchange(stations, "RESULT", [message.RunId, "класс"], resultBlock(message.Record));
    },
    stop() { child.kill("SIGTERM"); },
  };
}

function runId(n) {
  return `{00000000-0000-4000-8000-00000000000${n}}`;
}

function oleNow() {
  const now = new Date();
  return (now.getTime() - now.getTimezoneOffset() * 60000) / 86400000 + 25569;
}

// The class of the item analysis's own test: four pupils and one whose
// result is unavailable.
const pupils = [
  { name: "Андреева Анна", group: "7-А", station: "PC-01", score: 7, right: 3, wrong: 0, mark: 5,
    masks: [[2, 10, "2", -1], [4, 20, "1;3;", -1], [1, 30, "москва", 1]] },
  { name: "Борисов Борис", group: "7-А", station: "PC-02", score: 2, right: 0, wrong: 2, mark: 2,
    masks: [[0, 5, "1", -1], [0, 40, "1;2;", -1], [0, 15, "", -1]] },
  { name: "Васильева Вера", group: "7-Б", station: "PC-03", score: 0, right: 0, wrong: 1, mark: 2,
    masks: [[0, 7, "3", -1], [0, 8, "", -1], [-1, 12, "", -1]] },
  { name: "Григорьев Глеб", group: "7-Б", station: "PC-04", score: 0, right: 0, wrong: 2, mark: 2,
    masks: [[0, 6, "1", -1], [0, 10, "2;4;", -1], [-1, -1, "", -1]] },
  { name: "Дмитриев Денис", group: "7-Б", station: "PC-05", score: 0, right: -1, wrong: -1, mark: -1,
    masks: [[-2, 3, "2", -1], [-2, 3, "1;3;", -1], [-2, -1, "", -1]] },
];

function record(pupil, finished) {
  const base = {
    UserName: pupil.name, UserGroup: pupil.group, ComputerName: pupil.station,
    TestTitle: "Дроби и столицы", TestUId: UID, TaskCount: 3, MaxScore: 7,
  };
  if (!finished) return base;
  const now = oleNow();
  return Object.assign(base, {
    TimeBegin: now - 0.01, TimeEnd: now, Duration: 864, EndReason: 1,
    ResultMask: pupil.masks.map((m) => m[0]), TimeMask: pupil.masks.map((m) => m[1]),
    AnswerMask: pupil.masks.map((m) => m[2]), PenaltyMask: pupil.masks.map((m) => m[3]),
    Mark: pupil.mark, MarkName: pupil.mark < 0 ? "недоступно..." : "", MarkCount: 5, DoneCount: 3,
    RightCount: pupil.right, WrongCount: pupil.wrong, NoAnswerCount: 0, PromptCount: 0,
    Score: pupil.score,
  });
}

async function rowText(page, n, column) {
  return page.locator(`#run-00000000-0000-4000-8000-00000000000${n} td.${column}`).textContent();
}

// Sends a report and measures how long the page takes to show it.
async function reportAndWait(station, page, message, n, column, wanted, delays) {
  const started = Date.now();
  await station.report(message);
  await page.waitForFunction(([id, col, text]) => {
    const cell = document.querySelector(`#run-${id} td.${col}`);
    return cell && cell.textContent === text;
  }, [`00000000-0000-4000-8000-00000000000${n}`, column, wanted], { timeout: 5000 });
  delays.push(Date.now() - started);
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "teacher-pages-"));
  fs.mkdirSync(path.join(folder, "tests"));
  const testFile = path.join(folder, "tests", "class.tvf");
  execFileSync(tvf, ["pack", path.join(sourceDir, "tests/fixtures/teacher/class-test.json"), "-o", testFile]);
  fs.mkdirSync(screenshots, { recursive: true });
  const station = await startServer(folder);
  const base = `http://127.0.0.1:${station.port}`;
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking",
      "--disable-dev-shm-usage", "--no-first-run"],
  });
  try {
    const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    page.on("pageerror", (error) => failures.push("page error: " + error.message));
    await page.goto(base + "/");
    await page.waitForSelector("#class-empty:not([hidden])");
    await page.waitForFunction(() => document.querySelector("#live-status").textContent === "");

    // Stations begin and report progress: rows appear and change.
    const delays = [];
    for (let i = 0; i < 4; ++i) {
      await reportAndWait(station, page, { Report: "begin", RunId: runId(i), Station: "192.0.2." + (10 + i),
        Record: record(pupils[i], false) }, i, "task", "0 из 3", delays);
    }
    expect("rows after four begin reports", await page.locator("#class-table tbody tr").count(), 4);
    await reportAndWait(station, page, { Report: "progress", RunId: runId(0), Station: "192.0.2.10",
      DoneCount: 1, RightCount: 1, WrongCount: 0, NoAnswerCount: 0, Score: 2, AskedMaxScore: 2 },
      0, "task", "1 из 3", delays);
    await reportAndWait(station, page, { Report: "progress", RunId: runId(1), Station: "192.0.2.11",
      DoneCount: 2, RightCount: 0, WrongCount: 2, NoAnswerCount: 0, Score: 2, AskedMaxScore: 6 },
      1, "wrong", "2", delays);
    expect("score of the second pupil", await rowText(page, 1, "score"), "2");
    expect("time left of a test of 600 s starts near 00:10:00",
      (await rowText(page, 0, "left")).startsWith("00:09") || (await rowText(page, 0, "left")) === "00:10:00", true);

    // A station that stops reporting turns grey after the teacher's time.
    await page.fill("#silent-after", "2");
    await page.dispatchEvent("#silent-after", "change");
    await reportAndWait(station, page, { Report: "progress", RunId: runId(2), Station: "192.0.2.12",
      DoneCount: 1, RightCount: 0, WrongCount: 1, NoAnswerCount: 0, Score: 0, AskedMaxScore: 2 },
      2, "wrong", "1", delays);
    await page.waitForSelector("#run-00000000-0000-4000-8000-000000000003.state-silent", { timeout: 6000 });
    expect("state of the silent station", await rowText(page, 3, "state"), "нет связи");
    await page.screenshot({ path: path.join(screenshots, "class-live-ru.png"), fullPage: true });
    await page.fill("#silent-after", "60");
    await page.dispatchEvent("#silent-after", "change");

    // The results arrive.
    for (let i = 0; i < pupils.length; ++i) {
      await station.report({ Report: "result", RunId: runId(i), Station: "192.0.2." + (10 + i),
        Record: record(pupils[i], true) });
    }
    await page.waitForFunction(() => document.querySelectorAll("#class-table tr.state-finished").length === 5);
    console.log("report to row, ms: " + delays.join(" ") + " (max " + Math.max(...delays) + ")");
    for (const delay of delays) if (delay > 500) failures.push(`a row took ${delay} ms to change`);
    await page.screenshot({ path: path.join(screenshots, "class-ru.png"), fullPage: true });

    // A test's results: sortable, filtered by group, the marks, the analysis.
    await page.click("#tab-results");
    await page.waitForFunction(() => document.querySelectorAll("#analysis-table tbody tr").length === 3);
    expect("runs listed", await page.locator("#runs-table tbody tr").count(), 5);
    const analysis = await page.$$eval("#analysis-table tbody tr", (rows) => rows.map((row) =>
      [...row.querySelectorAll("td")].map((td) => td.textContent)));
    expect("item analysis", analysis, [
      ["1", "4", "1", "0", "3", "0", "0", "0", "0,5", "7", "Вариант 1: 2; Вариант 2: 1; Вариант 3: 1"],
      ["2", "4", "1", "1", "1", "1", "0", "0", "1,5", "19,5", "Вариант 1: 2; Вариант 2: 2; Вариант 3: 1; Вариант 4: 1"],
      ["3", "3", "1", "0", "0", "1", "1", "1", "0", "19", ""],
    ]);
    const marks = await page.evaluate(() => {
      const chart = Chart.getChart("marks-chart");
      return { labels: chart.data.labels, counts: chart.data.datasets[0].data };
    });
    expect("mark distribution", marks, { labels: ["недоступно...", "2", "5"], counts: [1, 3, 1] });
    await page.click("#runs-table th[data-key=Score]");
    await page.click("#runs-table th[data-key=Score]");
    expect("sorted by score, highest first",
      await page.locator("#runs-table tbody tr:first-child td:first-child").textContent(), "Андреева Анна");
    expect("sort order shown", await page.getAttribute("#runs-table th[data-key=Score]", "aria-sort"), "descending");
    await page.selectOption("#group", "7-Б");
    await page.waitForFunction(() => document.querySelector("#analysis-table tbody tr td.Asked").textContent === "2");
    expect("runs of group 7-Б", await page.locator("#runs-table tbody tr").count(), 3);
    await page.selectOption("#group", "");
    await page.waitForFunction(() => document.querySelector("#analysis-table tbody tr td.Asked").textContent === "4");

    // The spreadsheet downloads and reads back equal to the data.
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#xlsx")]);
    const xlsx = path.join(folder, "results.xlsx");
    await download.saveAs(xlsx);
    const book = JSON.parse(execFileSync("/usr/bin/python3", [path.join(sourceDir, "tests/tools/read_xlsx.py"), xlsx]));
    const runs = await page.evaluate(async (uid) => (await fetch("/api/runs?test=" + encodeURIComponent(uid))).json(), UID);
    const header = book.rows[0].map((c) => c.value);
    const column = (name) => header.indexOf(name);
    expect("spreadsheet rows", book.rows.length, runs.length + 1);
    runs.forEach((run, r) => {
      const row = book.rows[r + 1];
      expect(`spreadsheet name ${r}`, row[column("UserName")].value, run.UserName);
      expect(`spreadsheet score ${r}`, row[column("Score")], { type: "number", value: run.Score });
      expect(`spreadsheet right ${r}`, row[column("RightCount")], { type: "number", value: run.RightCount });
      expect(`spreadsheet date ${r}`, row[column("TimeEnd")].type, "date");
    });

    // Screenshots of the three languages.
    for (const language of ["ru", "uk", "be"]) {
      await page.selectOption("#language", language);
      await page.waitForFunction((lang) => document.documentElement.lang === lang, language);
      await page.click("#tab-class");
      await page.screenshot({ path: path.join(screenshots, `class-${language}.png`), fullPage: true });
      await page.click("#tab-results");
      await page.waitForFunction(() => document.querySelectorAll("#analysis-table tbody tr").length === 3);
      await page.screenshot({ path: path.join(screenshots, `results-${language}.png`), fullPage: true });
      await page.locator("#analysis-table").screenshot({ path: path.join(screenshots, `analysis-${language}.png`) });
    }
    await page.selectOption("#language", "ru");
  } finally {
    await browser.close();
    station.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  if (failures.length) {
    console.error(failures.join("\n"));
    process.exit(1);
  }
  console.log("the class, its results and its analysis show in the browser; screenshots in " + screenshots);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
