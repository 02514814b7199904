// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's pages under a class: the real server on loopback, stations
// played over the stations' protocol.
//
// Run: node bench/TeacherPagesBench.js build/src/teacher/tevrix-teacher build/tools/tvf/tvf
//
// 1. 30 stations each report progress in turn, 10 rounds; a listener on the
//    live channel takes the time from the station's connecting to send
//    each report to its event (median, 95th percentile, largest): the
//    exchange, the commit to the database and the way to the page.
// 2. 1,000 finished runs of a 20-task test; the median of 5 requests each of
//    the results (/api/runs), the item analysis (/api/analysis) and the XLSX
//    export (/export/UID.xlsx).
"use strict";

const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const readline = require("readline");
const { beginBlock, progressBlock, resultBlock, exchange } = require("../tests/teacher/web/station.js");

const [teacher, tvf] = process.argv.slice(2);
const UID = "{7D3E2A10-4C5B-4E6F-8A9B-0C1D2E3F4A5B}";
const TASKS = 20;

function testJson() {
  const tasks = [];
  for (let t = 0; t < TASKS; ++t) {
    tasks.push(t % 2 === 0
      ? { Kind: 1, Question: "Вопрос " + t, Points: 2, Variants: ["А", "Б", "В", "Г"], VariantValues: [0, 1, 0, 0] }
      : { Kind: 2, Question: "Вопрос " + t, Points: 3, Variants: ["А", "Б", "В", "Г"], VariantValues: [1, 0, 1, 0] });
  }
  return { Title: "Контрольная", UId: UID, WholeAnswerOnly: false, TestTimeLimit: 2400, Tasks: tasks };
}

function oleNow() {
  const now = new Date();
  return (now.getTime() - now.getTimezoneOffset() * 60000) / 86400000 + 25569;
}

function finishedRecord(n) {
  const answers = [], results = [], times = [], penalties = [];
  let right = 0, score = 0;
  for (let t = 0; t < TASKS; ++t) {
    const good = (n + t) % 3 !== 0;
    answers.push(t % 2 === 0 ? (good ? "2" : String(1 + ((n + t) % 4))) : (good ? "1;3;" : "2;3;"));
    results.push(good ? (t % 2 === 0 ? 2 : 3) : 0);
    times.push(10 + ((n * 7 + t) % 50));
    penalties.push(-1);
    if (good) { ++right; score += t % 2 === 0 ? 2 : 3; }
  }
  const now = oleNow();
  return {
    UserName: "Ученик " + n, UserGroup: "Группа " + (n % 10), ComputerName: "PC-" + (n % 30),
    TestTitle: "Контрольная", TestUId: UID, TaskCount: TASKS, MaxScore: 50, TimeBegin: now - 0.02,
    TimeEnd: now, Duration: 1500, EndReason: 1, ResultMask: results, TimeMask: times, AnswerMask: answers,
    PenaltyMask: penalties, Mark: score >= 42 ? 5 : score >= 35 ? 4 : score >= 25 ? 3 : 2, MarkName: "",
    MarkCount: 5, DoneCount: TASKS, RightCount: right, WrongCount: TASKS - right, NoAnswerCount: 0,
    PromptCount: 0, Score: score,
  };
}

function runId(n) {
  return "{00000000-0000-4000-8000-" + String(n).padStart(12, "0") + "}";
}

function get(port, url) {
  return new Promise((resolve, reject) => {
    const started = process.hrtime.bigint();
    http.get({ host: "127.0.0.1", port, path: url }, (response) => {
      const chunks = [];
      response.on("data", (c) => chunks.push(c));
      response.on("end", () => resolve({ ms: Number(process.hrtime.bigint() - started) / 1e6,
        status: response.statusCode, bytes: Buffer.concat(chunks).length }));
    }).on("error", reject);
  });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "teacher-bench-"));
  fs.mkdirSync(path.join(folder, "tests"));
  fs.writeFileSync(path.join(folder, "test.json"), JSON.stringify(testJson()));
  execFileSync(tvf, ["pack", path.join(folder, "test.json"), "-o", path.join(folder, "tests", "test.tvf")]);
  const child = spawn(teacher, ["serve", "--tests", path.join(folder, "tests"), "--port", "0", "--http-port", "0",
    "--listen", "127.0.0.1", "--quiet", "--database", "sqlite://" + path.join(folder, "db.sqlite")],
  { stdio: ["ignore", "pipe", "inherit"], env: Object.assign({}, process.env, { XDG_DATA_HOME: folder }) });
  const lines = readline.createInterface({ input: child.stdout })[Symbol.asyncIterator]();
  const stations = Number((await lines.next()).value.split(" ").pop());
  const port = Number((await lines.next()).value.split(" ").pop());
  try {
    // 1. The live channel under 30 stations.
    const arrived = new Map();
    await new Promise((resolve) => {
      http.get({ host: "127.0.0.1", port, path: "/live" }, (response) => {
        let buffer = "";
        response.on("data", (chunk) => {
          buffer += chunk;
          let end;
          while ((end = buffer.indexOf("\n\n")) >= 0) {
            const event = buffer.slice(0, end);
            buffer = buffer.slice(end + 2);
            if (event.startsWith("data: ")) {
              const run = JSON.parse(event.slice(6));
              arrived.set(run.RunId + "/" + run.DoneCount, process.hrtime.bigint());
            }
          }
        });
        resolve();
      });
    });
    for (let s = 0; s < 30; ++s) {
      await exchange(stations, "INFOBEGIN", [], beginBlock(runId(s), { UserName: "Ученик " + s, UserGroup: "7-А",
        ComputerName: "PC-" + s, TestTitle: "Контрольная", TestUId: UID, TaskCount: TASKS, MaxScore: 50 }));
    }
    const delays = [];
    for (let round = 1; round <= 10; ++round) {
      for (let s = 0; s < 30; ++s) {
        const id = runId(s);
        const sent = process.hrtime.bigint();
        await exchange(stations, "INFOPROCESS", [], progressBlock({ RunId: id, DoneCount: round, RightCount: round,
          WrongCount: 0, NoAnswerCount: 0, Score: round * 2, AskedMaxScore: round * 2 }));
        while (!arrived.has(id + "/" + round)) await new Promise((r) => setTimeout(r, 1));
        delays.push(Number(arrived.get(id + "/" + round) - sent) / 1e6);
      }
    }
    delays.sort((a, b) => a - b);
    console.log(`live, 30 stations x 10 reports: report to event median ${median(delays).toFixed(1)} ms, ` +
      `95th ${delays[Math.floor(delays.length * 0.95)].toFixed(1)} ms, largest ${delays[delays.length - 1].toFixed(1)} ms`);

    // 2. 1,000 finished runs.
    const loadStarted = Date.now();
    for (let n = 0; n < 1000; ++n)
      await exchange(stations, "RESULT", [runId(1000 + n), "ключ"], resultBlock(finishedRecord(n)));
    while ((await get(port, "/api/tests")).bytes < 2 ||
           !(JSON.parse(await new Promise((resolve) => http.get({ host: "127.0.0.1", port, path: "/api/tests" },
             (r) => { let t = ""; r.on("data", (c) => (t += c)); r.on("end", () => resolve(t)); })))[0].RunCount >= 1030))
      await new Promise((r) => setTimeout(r, 20));
    console.log(`1,000 results sent and taken in ${Date.now() - loadStarted} ms`);
    const uid = encodeURIComponent(UID);
    for (const [name, url] of [["results (/api/runs)", `/api/runs?test=${uid}`],
      ["item analysis (/api/analysis)", `/api/analysis?test=${uid}`],
      ["XLSX export", `/export/${UID.slice(1, -1)}.xlsx`],
      ["CSV export", `/export/${UID.slice(1, -1)}.csv`]]) {
      const times = [];
      let answer;
      for (let i = 0; i < 5; ++i) times.push((answer = await get(port, url)).ms);
      console.log(`${name}: median ${median(times).toFixed(1)} ms of 5 (status ${answer.status}, ${answer.bytes} bytes)`);
    }
  } finally {
    child.kill("SIGTERM");
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
