// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's page: the class live and a test's results, from the
// server's JSON (docs/teacher-server.md). Texts are written in Russian and
// looked up in the catalogue the server sends for the chosen language.
"use strict";

let texts = {};
const classRuns = new Map(); // RunId -> {run, receivedAt}
let resultRuns = [];
let sortKey = "TimeBegin";
let sortDescending = false;
let marksChart = null;

const $ = (selector) => document.querySelector(selector);

function t(source) {
  return texts[source] || source;
}

// "%d из %d" with its numbers in order.
function format(source, ...numbers) {
  let i = 0;
  return t(source).replace(/%d/g, () => String(numbers[i++]));
}

function applyTexts() {
  for (const element of document.querySelectorAll("[data-t]")) element.textContent = t(element.dataset.t);
  for (const element of document.querySelectorAll("[data-t-label]"))
    element.setAttribute("aria-label", t(element.dataset.tLabel));
  for (const th of document.querySelectorAll("#runs-table th")) th.title = t("Сортировать по столбцу");
}

async function getJson(url) {
  const response = await fetch(url, { credentials: "same-origin" });
  if (response.status === 401) {
    window.location.href = "/login";
    throw new Error("signed out");
  }
  if (!response.ok) throw new Error(url + ": " + response.status);
  return response.json();
}

async function loadTexts(language) {
  const answer = await getJson("/api/texts" + (language ? "?lang=" + language : ""));
  texts = answer.Texts;
  document.documentElement.lang = answer.Language;
  $("#language").value = answer.Language;
  applyTexts();
  renderClass();
  renderResults();
}

// ---- shared formatting ----

function clock(seconds) {
  if (seconds === null || seconds === undefined) return "";
  const s = Math.max(0, Math.round(seconds));
  const pad = (n) => String(n).padStart(2, "0");
  return pad(Math.floor(s / 3600)) + ":" + pad(Math.floor((s % 3600) / 60)) + ":" + pad(s % 60);
}

// An OLE date (local days since 30 December 1899) as "dd.mm.yyyy hh:nn".
function oleText(ole) {
  const date = new Date(Math.round((ole - 25569) * 86400000));
  const pad = (n) => String(n).padStart(2, "0");
  return pad(date.getUTCDate()) + "." + pad(date.getUTCMonth() + 1) + "." + date.getUTCFullYear() + " " +
    pad(date.getUTCHours()) + ":" + pad(date.getUTCMinutes());
}

const stateTexts = {
  running: "идёт", finished: "закончен", stopped: "остановлен", timeout: "время вышло",
  interrupted: "прерван", silent: "нет связи",
};

function cell(row, text, className) {
  const td = document.createElement("td");
  td.textContent = text;
  if (className) td.className = className;
  row.appendChild(td);
  return td;
}

// Russian number conventions where the browser does not know the language's.
function points(score) {
  return (Math.round(score * 10) / 10).toLocaleString([document.documentElement.lang, "ru"]);
}

// A count of the record; an unavailable result has none (-1).
function count(value) {
  return value < 0 ? "—" : String(value);
}

// ---- the class, live ----

function silentAfter() {
  const seconds = Number($("#silent-after").value);
  return seconds >= 1 ? seconds : 60;
}

function liveState(entry) {
  const run = entry.run;
  if (run.State !== "running" && run.State !== "silent") return run.State;
  const quiet = run.SinceReport + (performance.now() - entry.receivedAt) / 1000;
  return quiet >= silentAfter() ? "silent" : "running";
}

function classRow(entry) {
  const run = entry.run;
  const row = document.createElement("tr");
  row.id = "run-" + run.RunId.replace(/[{}]/g, "");
  const state = liveState(entry);
  row.className = "state-" + state;
  const elapsed = run.State === "running" || run.State === "silent"
    ? (performance.now() - entry.receivedAt) / 1000 : 0;
  cell(row, run.UserName);
  cell(row, run.UserGroup);
  cell(row, run.ComputerName || run.Station);
  cell(row, run.TestTitle);
  cell(row, format("%d из %d", run.DoneCount, run.TaskCount), "number task");
  cell(row, count(run.RightCount), "number right");
  cell(row, count(run.WrongCount), "number wrong");
  cell(row, points(run.Score), "number score");
  cell(row, clock(run.TimeUsed + elapsed), "number used");
  const running = state === "running" || state === "silent";
  cell(row, running && run.TimeLeft !== null ? clock(run.TimeLeft - elapsed) : "", "number left");
  cell(row, t(stateTexts[state]), "state");
  row.dataset.state = state;
  return row;
}

function renderClass() {
  const body = $("#class-table tbody");
  const rows = [...classRuns.values()].sort((a, b) => a.run.FirstReport - b.run.FirstReport);
  body.replaceChildren(...rows.map((entry) => {
    const row = classRow(entry);
    if (entry.changed) row.classList.add("changed");
    entry.changed = false;
    return row;
  }));
  $("#class-empty").hidden = rows.length > 0;
}

function takeRun(run, changed) {
  classRuns.set(run.RunId, { run, receivedAt: performance.now(), changed });
}

async function loadClass() {
  const runs = await getJson("/api/runs?silent=" + silentAfter());
  classRuns.clear();
  for (const run of runs) takeRun(run, false);
  renderClass();
}

function listen() {
  const source = new EventSource("/live");
  source.onopen = () => {
    $("#live-status").textContent = "";
    loadClass();
  };
  source.onmessage = (event) => {
    takeRun(JSON.parse(event.data), true);
    renderClass();
    if (!$("#view-results").hidden && $("#test").value) refreshTests();
  };
  source.onerror = () => {
    $("#live-status").textContent = t("Связь с сервером потеряна, подключаюсь снова...");
  };
}

// ---- a test's results ----

function today() {
  const now = new Date();
  const pad = (n) => String(n).padStart(2, "0");
  return now.getFullYear() + "-" + pad(now.getMonth() + 1) + "-" + pad(now.getDate());
}

async function refreshTests() {
  const tests = await getJson("/api/tests");
  const select = $("#test");
  const chosen = select.value;
  select.replaceChildren(...tests.map((test) => {
    const option = document.createElement("option");
    option.value = test.UId;
    option.textContent = test.Title + " (" + test.RunCount + ")";
    return option;
  }));
  if (tests.some((test) => test.UId === chosen)) select.value = chosen;
  if (!tests.length) showEmpty(t("Нет тестов с результатами."));
}

function showEmpty(message) {
  const note = $("#results-empty");
  note.textContent = message;
  note.hidden = !message;
}

function range() {
  return "from=" + $("#from").value + "&to=" + $("#to").value;
}

async function showResults() {
  const uid = $("#test").value;
  if (!uid) return;
  const group = $("#group").value;
  const query = "test=" + encodeURIComponent(uid) + "&" + range();
  const [runs, analysis] = await Promise.all([
    getJson("/api/runs?" + query),
    getJson("/api/analysis?" + query + (group ? "&group=" + encodeURIComponent(group) : "")),
  ]);
  resultRuns = runs;
  fillGroups(runs);
  const file = encodeURIComponent(uid.replace(/[{}]/g, ""));
  $("#xlsx").href = "/export/" + file + ".xlsx?" + range();
  $("#csv").href = "/export/" + file + ".csv?" + range();
  renderResults();
  renderAnalysis(analysis);
}

function fillGroups(runs) {
  const select = $("#group");
  const chosen = select.value;
  const groups = [...new Set(runs.map((run) => run.UserGroup))].sort();
  const all = select.options[0];
  select.replaceChildren(all, ...groups.map((group) => {
    const option = document.createElement("option");
    option.value = option.textContent = group;
    return option;
  }));
  select.value = groups.includes(chosen) ? chosen : "";
}

function percent(run) {
  return run.MaxScore > 0 ? (run.Score * 100) / run.MaxScore : 0;
}

function markText(run) {
  return run.MarkName || String(run.Mark);
}

function shownRuns() {
  const group = $("#group").value;
  const runs = resultRuns.filter((run) => !group || run.UserGroup === group);
  const value = (run) => (sortKey === "Percent" ? percent(run) : run[sortKey]);
  runs.sort((a, b) => {
    const x = value(a), y = value(b);
    const order = typeof x === "string" ? x.localeCompare(y, [document.documentElement.lang, "ru"]) : x - y;
    return sortDescending ? -order : order;
  });
  return runs;
}

function renderResults() {
  const runs = shownRuns();
  const body = $("#runs-table tbody");
  body.replaceChildren(...runs.map((run) => {
    const row = document.createElement("tr");
    cell(row, run.UserName);
    cell(row, run.UserGroup);
    cell(row, oleText(run.TimeBegin));
    cell(row, count(run.RightCount), "number");
    cell(row, count(run.WrongCount), "number");
    cell(row, points(run.Score), "number");
    cell(row, points(percent(run)), "number");
    cell(row, markText(run));
    cell(row, t(stateTexts[run.State]));
    return row;
  }));
  for (const th of document.querySelectorAll("#runs-table th")) {
    th.setAttribute("aria-sort", th.dataset.key === sortKey ? (sortDescending ? "descending" : "ascending") : "none");
  }
  if ($("#test").value) showEmpty(resultRuns.length ? "" : t("Нет прогонов этого теста за эти дни."));
  renderMarks(runs.filter((run) => run.State !== "running" && run.State !== "silent"));
}

function renderMarks(runs) {
  const counts = new Map();
  for (const run of [...runs].sort((a, b) => a.Mark - b.Mark)) {
    counts.set(markText(run), (counts.get(markText(run)) || 0) + 1);
  }
  const data = {
    labels: [...counts.keys()],
    datasets: [{ label: t("Учеников"), data: [...counts.values()], backgroundColor: "#24527a" }],
  };
  if (typeof Chart === "undefined") return;
  if (marksChart) {
    marksChart.data = data;
    marksChart.update();
    return;
  }
  marksChart = new Chart($("#marks-chart"), {
    type: "bar",
    data,
    options: {
      animation: false,
      maintainAspectRatio: false,
      scales: { y: { beginAtZero: true, ticks: { precision: 0 } } },
      plugins: { legend: { display: false } },
    },
  });
}

function renderAnalysis(analysis) {
  $("#analysis-note").hidden = analysis.Known;
  $("#analysis-table tbody").replaceChildren(...analysis.Tasks.map((task) => {
    const row = document.createElement("tr");
    cell(row, String(task.Task), "number");
    for (const key of ["Asked", "Right", "PartlyRight", "Wrong", "DontKnow", "Skipped", "WithPrompt"])
      cell(row, String(task[key]), "number " + key);
    cell(row, points(task.MeanPoints), "number MeanPoints");
    cell(row, points(task.MeanTime), "number MeanTime");
    const choices = cell(row, "", "VariantChoices");
    task.VariantChoices.forEach((count, v) => {
      const span = document.createElement("span");
      span.textContent = format("Вариант %d", v + 1) + ": " + count + (v + 1 < task.VariantChoices.length ? "; " : "");
      if (task.RightVariants[v]) span.className = "right-variant";
      choices.appendChild(span);
    });
    return row;
  }));
}

// ---- the page ----

function showView(name) {
  $("#view-class").hidden = name !== "class";
  $("#view-results").hidden = name !== "results";
  $("#tab-class").setAttribute("aria-pressed", String(name === "class"));
  $("#tab-results").setAttribute("aria-pressed", String(name === "results"));
  if (name === "results") refreshTests().then(showResults);
}

function start() {
  $("#from").value = $("#to").value = today();
  const saved = Number(localStorage.getItem("silentAfter"));
  if (saved >= 1) $("#silent-after").value = saved;
  $("#silent-after").addEventListener("change", () => {
    localStorage.setItem("silentAfter", String(silentAfter()));
    renderClass();
  });
  $("#language").addEventListener("change", () => {
    localStorage.setItem("language", $("#language").value);
    loadTexts($("#language").value);
  });
  $("#tab-class").addEventListener("click", () => showView("class"));
  $("#tab-results").addEventListener("click", () => showView("results"));
  $("#show").addEventListener("click", showResults);
  $("#test").addEventListener("change", showResults);
  $("#group").addEventListener("change", showResults);
  for (const th of document.querySelectorAll("#runs-table th")) {
    th.addEventListener("click", () => {
      sortDescending = sortKey === th.dataset.key ? !sortDescending : false;
      sortKey = th.dataset.key;
      renderResults();
    });
  }
  loadTexts(localStorage.getItem("language") || "").then(listen);
  setInterval(renderClass, 1000);
}

document.addEventListener("DOMContentLoaded", start);
