// SPDX-License-Identifier: GPL-3.0-or-later
// A station's reports to the teacher's server, byte for byte as the station
// sends them (docs/protocol.md), for the pages' test and benchmark.
"use strict";

const net = require("net");

// Windows-1251, as stations write their texts (ASCII and Cyrillic here).
function cp1251(text) {
  return Buffer.from([...text].map((c) => {
    const code = c.codePointAt(0);
    if (code < 0x80) return code;
    if (code >= 0x410 && code <= 0x44f) return code - 0x410 + 0xc0;
    if (code === 0x401) return 0xa8;
    if (code === 0x451) return 0xb8;
    return 0x3f;
  }));
}

// The bytes of a report block, written as a station writes them.
class Block {
  constructor() { this.parts = []; }
  text(value) { const bytes = cp1251(value || ""); this.int(bytes.length); this.parts.push(bytes); return this; }
  int(value) { const b = Buffer.alloc(4); b.writeInt32LE(value); this.parts.push(b); return this; }
  uint(value) { const b = Buffer.alloc(4); b.writeUInt32LE(value); this.parts.push(b); return this; }
  byte(value) { this.parts.push(Buffer.from([value])); return this; }
  real(value) { const b = Buffer.alloc(8); b.writeDoubleLE(value); this.parts.push(b); return this; }
  ints(values) { this.int(values.length); values.forEach((v) => this.int(v)); return this; }
  texts(values) { this.int(values.length); values.forEach((v) => this.text(v)); return this; }
  bytes() { return Buffer.concat(this.parts); }
}

function beginBlock(runId, r) {
  return new Block().text(runId).text(r.UserName).text(r.UserGroup).text(r.ComputerName).text("pupil")
    .text(r.TestTitle).text("class.tvf").uint(0).text(r.TestUId).int(r.TaskCount).int(r.MaxScore).bytes();
}

function progressBlock(m) {
  return new Block().text(m.RunId).byte(1).int(m.DoneCount).int(m.RightCount).int(m.WrongCount)
    .int(m.NoAnswerCount).real(m.Score).int(m.AskedMaxScore).bytes();
}

function resultBlock(r) {
  return new Block().text(r.UserName).text(r.UserGroup).text(r.ComputerName).text("pupil").text("")
    .real(r.TimeBegin).real(r.TimeEnd).int(r.Duration).real(r.TimeEnd).text(r.TestTitle).text("class.tvf")
    .uint(0).text(r.TestUId).ints(r.ResultMask).ints(r.TimeMask).texts(r.AnswerMask).ints(r.PenaltyMask)
    .byte(r.EndReason).int(r.Mark).text(r.MarkName).int(r.MarkCount).int(r.TaskCount).int(r.DoneCount)
    .int(r.RightCount).int(r.WrongCount).int(r.NoAnswerCount).int(r.PromptCount).int(r.MaxScore)
    .real(r.Score).text("").bytes();
}

// One exchange of a station: the command, its lines and block, QUIT.
function exchange(port, command, lines, block) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, "127.0.0.1", () => {
      socket.end(Buffer.concat([Buffer.from([command, ...lines, String(block.length)].join("\r\n") + "\r\n"),
        block, Buffer.from("QUIT\r\n")]));
    });
    socket.on("error", reject);
    socket.on("close", resolve);
  });
}

module.exports = { beginBlock, progressBlock, resultBlock, exchange };
