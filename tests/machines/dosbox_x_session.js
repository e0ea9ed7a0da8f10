// Runs one DOSBox-X session for the tests, as the emulators package builds
// it. Reads a job from standard input as JSON:
//   {"conf": dosbox.conf, "files": {"NAME": base64}, "started": "BATCH.MRK",
//    "done": "DONE.TXT", "seconds": 60}
// The files lie on drive C:; the session's batch begins by creating the
// started file and ends by creating the done file, and the session is ended
// then (DOSBox-X's EXIT does not end it). Writes the result to standard
// output as JSON:
//   {"started": bool, "finished": bool, "files": {"NAME": base64}, "stdout": text}
// where files holds every file of drive C: after the run. When the emulator
// fails, the process ends with 1, the error on standard error and
// {"started": bool} on standard output: whether the batch had begun when
// last looked at, every 100 ms.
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

async function main() {
  const job = JSON.parse(await readStandardInput());
  const init = [{ dosboxConf: job.conf, jsdosConf: { version: "8" } }];
  for (const [name, data] of Object.entries(job.files)) {
    // A copy of its own: a small Buffer is a view into Node's shared pool,
    // and the emulator takes the view's whole underlying memory.
    init.push({ path: name, contents: new Uint8Array(Buffer.from(data, "base64")) });
  }
  const session = await emulators.dosboxXNode(init);
  let stdout = "";
  session.events().onStdout((text) => {
    stdout += text;
  });

  const deadline = Date.now() + job.seconds * 1000;
  let finished = false;
  while (!finished && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, POLL_MILLISECONDS));
    const files = filesOf(await session.fsTree(), "");
    batchStarted = batchStarted || files.includes(job.started) || files.includes(job.done);
    finished = files.includes(job.done);
  }

  const files = {};
  for (const name of filesOf(await session.fsTree(), "")) {
    files[name] = Buffer.from(await session.fsReadFile(name)).toString("base64");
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
