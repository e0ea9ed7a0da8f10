// Runs one DOSBox-X session for the tests, as the emulators package builds
// it. Reads a job from standard input as JSON:
//   {"conf": dosbox.conf, "files": {"NAME": base64}, "started": "BATCH.MRK",
//    "done": "DONE.TXT", "seconds": 60}
// The files lie on drive C:; the session's batch begins by creating the
// started file and ends by creating the done file, and the session is ended
// then (DOSBox-X's EXIT does not end it). Large files, such as disk images,
// may be named in "paths": {"NAME": host path} instead, read from the host
// and written back there after the run. A session that boots a DOS of its
// own from disk images, whose batch reaches no drive of the session's, has
// three more: "marks", the file that the emulated serial port writes
// (serial1=file), whose lines are then the batch's marks, each a name and
// what follows it, started and done naming the first and the last;
// "startSeconds", how long the first may take; and "picture", where to keep
// the screen as a PPM picture when the batch did not reach its end. Writes
// the result to standard output as JSON:
//   {"started": bool, "finished": bool, "files": {"NAME": base64}, "stdout": text}
// where files holds every file of drive C: after the run but those of
// paths. When the emulator fails, the process ends with 1, the error on
// standard error and {"started": bool} on standard output: whether the
// batch had begun when last looked at, every 100 ms.
"use strict";

const fs = require("fs");
const path = require("path");

require("emulators");
const emulators = globalThis.emulators;
emulators.pathPrefix = path.dirname(require.resolve("emulators")) + "/";

const POLL_MILLISECONDS = 100;
const began = Date.now();
// Whether the batch had begun when last looked at.
let batchStarted = false;

function readStandardInput() {
  return new Promise((resolve) => {
    const chunks = [];
    process.stdin.on("data", (chunk) => chunks.push(chunk));
    process.stdin.on("end", () => resolve(Buffer.concat(chunks).toString()));
  });
}

// The paths of the files below a node of the session's file tree.
function filesOf(node, prefix) {
  const found = [];
  for (const child of node.nodes || []) {
    const name = prefix + child.name;
    if (child.nodes !== null) {
      if (child.name !== ".jsdos") found.push(...filesOf(child, name + "/"));
    } else {
      found.push(name);
    }
  }
  return found;
}

// What the batch has left so far: the files of drive C:, or with a marks
// file the names of its complete lines.
async function leftSoFar(session, job) {
  const files = filesOf(await session.fsTree(), "");
  if (!job.marks) return files;
  if (!files.includes(job.marks)) return [];
  const text = Buffer.from(await session.fsReadFile(job.marks)).toString("latin1");
  return text
    .split("\n")
    .slice(0, -1)
    .map((line) => line.trim().split(/\s+/)[0]);
}

// The screen's last frame as a binary PPM picture.
function keepPicture(session, frame, file) {
  if (!frame) return;
  const header = Buffer.from(`P6\n${session.width()} ${session.height()}\n255\n`);
  fs.writeFileSync(file, Buffer.concat([header, Buffer.from(frame)]));
}

async function main() {
  const job = JSON.parse(await readStandardInput());
  const init = [{ dosboxConf: job.conf, jsdosConf: { version: "8" } }];
  for (const [name, data] of Object.entries(job.files)) {
    // A copy of its own: a small Buffer is a view into Node's shared pool,
    // and the emulator takes the view's whole underlying memory.
    init.push({ path: name, contents: new Uint8Array(Buffer.from(data, "base64")) });
  }
  const paths = job.paths || {};
  for (const [name, hostPath] of Object.entries(paths)) {
    init.push({ path: name, contents: new Uint8Array(fs.readFileSync(hostPath)) });
  }
  const session = await emulators.dosboxXNode(init);
  let stdout = "";
  session.events().onStdout((text) => {
    stdout += text;
  });

  let frame = null;
  if (job.picture) {
    session.events().onFrame((rgb) => {
      frame = rgb;
    });
  }

  const deadline = Date.now() + job.seconds * 1000;
  const startDeadline = Date.now() + (job.startSeconds || job.seconds) * 1000;
  let finished = false;
  while (!finished && Date.now() < (batchStarted ? deadline : startDeadline)) {
    await new Promise((resolve) => setTimeout(resolve, POLL_MILLISECONDS));
    const left = await leftSoFar(session, job);
    finished = left.includes(job.done);
    batchStarted = batchStarted || finished || left.includes(job.started);
  }
  if (!finished && job.picture) keepPicture(session, frame, job.picture);

  const files = {};
  for (const name of filesOf(await session.fsTree(), "")) {
    const data = await session.fsReadFile(name);
    if (name in paths) {
      fs.writeFileSync(paths[name], data);
    } else {
      files[name] = Buffer.from(data).toString("base64");
    }
  }
  // Written at once and whole; the process then ends without waiting for
  // the emulator to wind down.
  fs.writeSync(1, JSON.stringify({ started: batchStarted, finished, files, stdout }));
  process.exit(0);
}

// Said in a line, not with the emulator's minified source around it.
function fail(error) {
  const stack = error && error.stack ? error.stack.slice(0, 2000) : String(error);
  fs.writeSync(2, `after ${Date.now() - began} ms: ${stack}\n`);
  fs.writeSync(1, JSON.stringify({ started: batchStarted }));
  process.exit(1);
}
process.on("uncaughtException", fail);
main().catch(fail);
