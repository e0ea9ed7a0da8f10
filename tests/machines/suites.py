"""The test classes of a module as CTest registers them, and their run.

  python -m machines.suites list MODULE
      the names of the module's test classes, ';' between them, leaving out
      each class whose machine lacks what its NEEDS name (contract.py);
  python -m machines.suites run MODULE.CLASS [--strict]
      runs the class as unittest does and says which cases the offers rule
      left out; with --strict any other skip fails the run, and so does a
      class that ran nothing, as a real DOS that was not booted would."""

import importlib
import sys
import unittest

from machines.contract import LEFT_OUT, left_out


def classes(module_name):
    module = importlib.import_module(module_name)
    found = []
    for name, value in vars(module).items():
        if (isinstance(value, type) and issubclass(value, unittest.TestCase)
                and value.__module__ == module_name):
            machine = getattr(value, "Machine", None)
            if machine is None or not left_out(machine, getattr(value, "NEEDS", ())):
                found.append(name)
    return found


def run(name, strict):
    suite = unittest.defaultTestLoader.loadTestsFromName(name)
    result = unittest.TextTestRunner(verbosity=2, stream=sys.stderr).run(suite)
    declared = [reason for _, reason in result.skipped if reason.startswith(LEFT_OUT)]
    other = [f"{test}: {reason}" for test, reason in result.skipped
             if not reason.startswith(LEFT_OUT)]
    # A skipped subTest leaves its test run.
    whole = sum(not isinstance(test, unittest.case._SubTest) for test, _ in result.skipped)
    for reason in sorted(set(declared)):
        print(f"{name}: {reason}", file=sys.stderr)
    failed = not result.wasSuccessful()
    if strict and other:
        print(f"{name}: skipped, which must not be: {other}", file=sys.stderr)
        failed = True
    if strict and result.testsRun <= whole:
        print(f"{name}: no test ran", file=sys.stderr)
        failed = True
    return 1 if failed else 0


def main(arguments):
    if arguments[:1] == ["list"] and len(arguments) == 2:
        print(";".join(classes(arguments[1])))
        return 0
    if arguments[:1] == ["run"] and len(arguments) in (2, 3):
        return run(arguments[1], arguments[2:] == ["--strict"])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
