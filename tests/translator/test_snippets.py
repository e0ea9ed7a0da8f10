"""The translator at the instruction, as a compiler back end is tested: each
snippet of snippets/*.txt (MSP430 lines in, the exact 8086 lines out, or the
reason for a refusal), every form the instruction table states reached by
them, what they give assembled as 8086 code, and every branch of the
translator's own code taken by them."""

import contextlib
import glob
import importlib
import io
import os
import subprocess
import sys
import tempfile
import unittest

import disassembly

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "tools", "msp430_to_8086")
sys.path.insert(0, TOOLS)
import instructions  # noqa: E402
import msp430_to_8086  # noqa: E402

OBJDUMP = os.environ.get("TRANSLATOR_OBJDUMP", "objdump")
ASSEMBLER = os.environ.get("TRANSLATOR_AS", "as")
# What the translator puts before its lines: the mode, and whence they came.
PREAMBLE = 3


class Snippet:
    def __init__(self, path, line, source, expected):
        self.where = f"{os.path.basename(path)}:{line}"
        self.source = source
        self.expected = expected

    def refusal(self):
        """The reason expected, or None for a translation."""
        if len(self.expected) == 1 and self.expected[0].startswith("! "):
            return self.expected[0][2:]
        return None


def snippets():
    found = []
    for path in sorted(glob.glob(os.path.join(HERE, "snippets", "*.txt"))):
        with open(path) as f:
            text = f.read()
        line = 1
        for block in text.split("\n\n"):
            lines = block.strip("\n").splitlines()
            first = line + len(block) - len(block.lstrip("\n"))
            line += block.count("\n") + 2
            if not lines or all(text.startswith("#") for text in lines):
                continue
            if "---" not in lines:
                raise ValueError(f"{path}:{first}: a snippet without its ---")
            cut = lines.index("---")
            found.append(Snippet(path, first, lines[:cut], lines[cut + 1:]))
    return found


def translated(translator_module, snippet):
    """The 8086 lines, or the refusal's reason, and the forms taken."""
    translator = translator_module.Translator()
    try:
        translator_module.translate([text + "\n" for text in snippet.source], "in.s", translator)
    except translator_module.Unknown as error:
        # "in.s:LINE: reason: instruction"
        return ["! " + str(error).split(": ", 2)[1]], translator.forms
    return [text.strip() for text in translator.out[PREAMBLE:]], translator.forms


def run_all(translator_module):
    return [(snippet, *translated(translator_module, snippet)) for snippet in snippets()]


class Snippets(unittest.TestCase):
    def test_each_snippet_gives_exactly_its_lines(self):
        results = run_all(msp430_to_8086)
        self.assertGreater(len(results), 300)
        for snippet, got, _ in results:
            with self.subTest(snippet.where):
                self.assertEqual(got, snippet.expected, "\n".join(snippet.source))

    def test_every_form_the_table_states_is_reached(self):
        reached = set().union(*(forms for _, _, forms in run_all(msp430_to_8086)))
        stated = instructions.operation_forms()
        self.assertEqual(sorted(stated - reached), [], "forms no snippet reaches")
        self.assertEqual(sorted(reached - stated), [], "forms taken that the table does not state")

    def test_every_translation_assembles_as_8086_code(self):
        with tempfile.TemporaryDirectory() as folder:
            for number, (snippet, got, _) in enumerate(run_all(msp430_to_8086)):
                if snippet.refusal():
                    continue
                source = os.path.join(folder, f"{number}.s")
                with open(source, "w") as f:
                    f.write("\t.code16\n\t.arch i8086\n" + "\n".join(got) + "\n")
                result = subprocess.run([ASSEMBLER, "--32", "-o", source + ".o", source],
                                        capture_output=True, text=True)
                with self.subTest(snippet.where):
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(result.stderr, "")
                    self.assertEqual(disassembly.beyond_8086(OBJDUMP, source + ".o"), [])


class InstructionTable(unittest.TestCase):
    """What the translator takes on trust from its table, held to it."""

    def senses_left(self):
        """Each sense the table says an operation or short form leaves an
        MSP430 flag in."""
        effects = [op.flags for op in instructions.OPERATIONS.values()]
        effects += [short.flags for short in instructions.SHORT_FORMS.values()]
        return {(flag, how) for effect in effects for flag, how in effect.items()
                if how in (instructions.RIGHT, instructions.INVERTED, instructions.NOT_ZERO)}

    def test_every_jump_takes_every_sense_its_flags_can_be_left_in(self):
        left = self.senses_left()
        for jump, (reads, senses) in instructions.JUMPS.items():
            for flag in reads:
                for sense in {how for f, how in left if f == flag}:
                    with self.subTest(jump=jump, flag=flag, sense=sense):
                        self.assertIn(sense, senses)
                        # jge and jl compare N with V: both must be the 8086's.
                        if len(reads) > 1:
                            self.assertEqual(sense, instructions.RIGHT)

    def test_the_status_word_is_made_for_every_sense_of_the_carry(self):
        with open(os.path.join(TOOLS, "runtime.S")) as f:
            runtime = f.read()
        for flag, sense in self.senses_left():
            if flag == "C":
                routine = instructions.STATUS_WORD[sense]
                self.assertRegex(runtime, rf"(?m)^{routine}:")
            else:
                self.assertEqual(sense, instructions.RIGHT)


class CommandLine(unittest.TestCase):
    def run_main(self, *arguments):
        out, err = io.StringIO(), io.StringIO()
        saved = sys.argv
        sys.argv = ["msp430_to_8086.py", *arguments]
        try:
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
                status = msp430_to_8086.main()
        finally:
            sys.argv = saved
        return status, out.getvalue(), err.getvalue()

    def test_a_file_and_its_forms(self):
        with tempfile.TemporaryDirectory() as folder:
            source, output, forms = (os.path.join(folder, name) for name in
                                     ("in.s", "out.s", "forms"))
            with open(source, "w") as f:
                f.write("\t.text\nf:\n\tadd\tr13, r12\n\tret\n")
            status, _, _ = self.run_main(source, "-o", output, "--forms", forms)
            self.assertEqual(status, 0)
            with open(output) as f:
                self.assertEqual(f.read(), "\t.code16\n\t.arch i8086\n"
                                 f"# Translated from {source}\n.text\nf:\n\tadd %cx, %bx\n"
                                 "\tret\n")
            with open(forms) as f:
                self.assertEqual(f.read(), "add b\nret\nsource b\n")
            os.remove(forms)
            self.assertEqual(self.run_main(source, "-o", output)[0], 0)
            self.assertFalse(os.path.exists(forms))

    def test_a_refusal_names_the_file_and_line_and_writes_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            source, output = os.path.join(folder, "in.s"), os.path.join(folder, "out.s")
            with open(source, "w") as f:
                f.write("\t.text\nf:\n\tdadd\tr13, r12\n")
            status, _, err = self.run_main(source, "-o", output)
            self.assertEqual(status, 1)
            self.assertEqual(err, f"msp430_to_8086: {source}:3: unknown instruction 'dadd': "
                             "dadd\tr13, r12\n")
            self.assertFalse(os.path.exists(output))

    def test_known_lists_the_forms_the_table_states(self):
        status, out, _ = self.run_main("--known")
        self.assertEqual(status, 0)
        self.assertEqual(out.splitlines(), sorted(instructions.operation_forms()))


class Coverage(unittest.TestCase):
    """Every line and branch of the translator taken by the snippets and the
    command line's tests."""

    def test_every_branch_is_taken(self):
        import coverage
        measured = coverage.Coverage(branch=True, data_file=None,
                                     include=[os.path.join(TOOLS, "*.py")])
        # The script's own call of main() runs only as a script.
        measured.exclude("if __name__ == .__main__.:")
        measured.start()
        try:
            # The translator's modules anew, so that their definitions count too.
            for name, loaded in list(sys.modules.items()):
                where = getattr(loaded, "__file__", None)
                if where and os.path.dirname(os.path.realpath(where)) == os.path.realpath(TOOLS):
                    del sys.modules[name]
            module = importlib.import_module("msp430_to_8086")
            run_all(module)
            suite = unittest.defaultTestLoader.loadTestsFromTestCase(CommandLine)
            unittest.TextTestRunner(stream=io.StringIO()).run(suite)
        finally:
            measured.stop()
        report = io.StringIO()
        total = measured.report(file=report, show_missing=True)
        print(report.getvalue(), file=sys.stderr)
        self.assertEqual(total, 100.0, report.getvalue())


if __name__ == "__main__":
    unittest.main()
