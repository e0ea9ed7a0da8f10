"""End-to-end tests of the real tavrin on the Linux host (machines/host.py):
a fresh directory per case, the binary copied in, faketime for the weekday
and a CHKDSK stub first on PATH."""

import os
import pty
import signal
import subprocess
import time
import unittest

import tavrin_files
from machines.host import Machine
from tavrin_files import (DATES, HELP_LINE_COUNT, LINUX_LINE_END, SETTINGS_FILE_PROGRAM,
                          created_with, lines, with_settings)

PAUSE = 1.5
# TAVRIN's texts as the Linux program writes them.
TRAP = tavrin_files.TRAP.encode()
BANNER = lines(tavrin_files.BANNER, end=LINUX_LINE_END)
FIRST_RUN = lines(*tavrin_files.FIRST_RUN, end=LINUX_LINE_END)


def settings(interval, last_day, size=512):
    """A settings file of zero bytes but the two digits."""
    return with_settings(bytes(size), p200=str(interval), p204=str(last_day))


class FaketimeWorks(unittest.TestCase):
    def test_faketime_sets_the_weekday(self):
        for day, date in DATES.items():
            with self.subTest(date=date):
                out = subprocess.run(["faketime", date, "date", "+%u"], capture_output=True,
                                     env=dict(os.environ, TZ="UTC"), check=True).stdout
                self.assertEqual(out.strip(), str(day).encode())


class Paths(unittest.TestCase):
    def test_first_run_sets_default_and_records_today(self):
        m = Machine(self)
        status, out, elapsed, err = m.run(day=4)
        self.assertEqual((status, err), (0, b""))
        self.assertEqual(out, FIRST_RUN)
        self.assertEqual(m.read_settings(), created_with(p200="3", p204="4"))
        self.assertEqual(m.checks(), 0)
        self.assertGreaterEqual(elapsed, PAUSE)

    def test_settings_file_is_made_whole_and_a_leftover_of_a_run_cut_short_reused(self):
        m = Machine(self)
        with open(m.settings_path + ".new", "wb") as leftover:
            leftover.write(b"left by a run cut short" * 10)
        self.assertEqual(m.run("?")[0], 0)
        self.assertEqual(m.read_settings(), SETTINGS_FILE_PROGRAM)
        self.assertEqual(sorted(os.listdir(m.dir)), ["TAVRIN.EXE", "stubs", "tavrin"])

    def test_due_day_runs_chkdsk_once_and_its_output_in_order(self):
        m = Machine(self)
        m.write_settings(settings(3, 1))
        status, out, elapsed, _ = m.run(day=4)
        self.assertEqual((status, out), (0, b"CHKDSK stub ran\n"))
        self.assertEqual(m.read_settings(), settings(3, 4))
        status, out, _, _ = m.run(day=4)
        self.assertEqual(out, b"Already CHKDSKed for today. 3 more days for CHKDSK (Sunday).\n"
                              + BANNER)
        self.assertEqual(m.checks(), 1)
        self.assertGreaterEqual(elapsed, PAUSE)

    def test_override_runs_chkdsk_then_counts_down(self):
        m = Machine(self)
        m.write_settings(settings(3, 1))
        status, out, _, _ = m.run("O", day=3)
        self.assertEqual(out, b"CHKDSK stub ran\n1 more day for CHKDSK (Thursday).\n" + BANNER)
        self.assertEqual((status, m.checks(), m.read_settings()), (0, 1, settings(3, 3)))

    def test_interval_command_joins_arguments_into_one_tail(self):
        m = Machine(self)
        m.write_settings(settings(5, 1))
        status, out, elapsed, _ = m.run("3", "O", day=2)
        self.assertEqual(out, b"The interval for CHKDSK has been set for 3 O days.\n"
                              b"Thank you for using TAVRIN.\n")
        self.assertEqual(m.read_settings()[199:204], b"3 O\x002")
        self.assertEqual((status, m.checks()), (0, 0))
        self.assertGreaterEqual(elapsed, PAUSE)

    def test_a_tab_separates_like_a_blank(self):
        m = Machine(self)
        m.write_settings(settings(3, 1))
        status, out, _, _ = m.run("\t5\t", day=2)
        self.assertEqual(out, b"The interval for CHKDSK has been set for 5 days.\n"
                              b"Thank you for using TAVRIN.\n")
        status, out, _, _ = m.run("O\t", day=3)
        self.assertEqual((status, out), (0, b"CHKDSK stub ran\n4 more days for CHKDSK (Sunday).\n"
                                         + BANNER))

    def test_refused_tail_writes_nothing_and_does_not_pause(self):
        m = Machine(self)
        for args in [("8",), ("/?",), ("x" * 100000,), ("\x01\xff",)]:
            with self.subTest(tail=args[0][:20]):
                m.write_settings(settings(3, 1))
                status, out, elapsed, _ = m.run(*args)
                self.assertEqual(status, 1)
                self.assertTrue(out.startswith(b"The command line parameter you used is illegal.\n"))
                self.assertTrue(out.endswith(b"Thank you for using TAVRIN.\n"))
                self.assertEqual(m.read_settings(), settings(3, 1))
                self.assertEqual(m.pauses(), 0)

    def test_help_creates_the_settings_file_without_settings_and_pauses(self):
        m = Machine(self)
        status, out, elapsed, _ = m.run("?")
        self.assertEqual(status, 0)
        self.assertTrue(out.startswith(b"The syntax for TAVRIN is:\n\n" + b" " * 19 + b"TAVRIN [n] [O]\n"))
        self.assertEqual(out.count(b"\n"), HELP_LINE_COUNT)
        self.assertEqual(m.read_settings(), SETTINGS_FILE_PROGRAM)
        self.assertGreaterEqual(elapsed, PAUSE)
        self.assertGreaterEqual(m.pauses(), 1)

    def test_settings_file_lies_beside_the_binary_whatever_its_name(self):
        m = Machine(self, name="renamed")
        m.run(" ", " O ", day=6)  # blanks only around the override: still the normal run
        self.assertEqual(len(m.read_settings()), 204)

    def test_long_file_changes_only_at_the_written_positions(self):
        m = Machine(self)
        data = bytearray(os.urandom(40000))
        data[199], data[203] = ord("2"), ord("6")
        m.write_settings(bytes(data))
        m.run(day=1)  # 6 + 2 wraps to Monday: due
        data[203] = ord("1")
        self.assertEqual(m.read_settings(), bytes(data))
        self.assertEqual(m.checks(), 1)


    def test_reads_that_give_less_than_asked_still_read_the_whole_file(self):
        m = Machine(self)
        m.write_settings(settings(5, 1, size=204))
        env = dict(m.env, FAULTY_IO="short-reads")
        status, out, _, _ = m.run(day=6, env=env)
        self.assertEqual((status, out), (0, b"CHKDSK stub ran\n"))
        self.assertEqual(m.read_settings(), settings(5, 6, size=204))

class Colour(unittest.TestCase):
    def run_on_terminal(self, m, env, day=1, args=()):
        """The run's status and all it wrote to a terminal, read to the end."""
        controller, terminal = pty.openpty()
        try:
            done = subprocess.run(m.command(args, day), stdout=terminal, env=env, timeout=30)
        finally:
            os.close(terminal)
        out = b""
        while True:
            try:
                chunk = os.read(controller, 4096)
            except OSError:
                break
            if not chunk:
                break
            out += chunk
        os.close(controller)
        return done.returncode, out

    def test_weekday_colour_on_a_terminal_only(self):
        m = Machine(self)
        m.write_settings(settings(3, 1))
        status, out = self.run_on_terminal(m, dict(m.env, TERM="xterm"), day=1)
        self.assertEqual(status, 0)
        self.assertTrue(out.startswith(b"\x1b[34mAlready CHKDSKed for today."), out)
        # The terminal's own colours back at the end, for the shell's prompt.
        self.assertTrue(out.endswith(BANNER.replace(b"\n", b"\r\n") + b"\x1b[0m"), out)
        self.assertEqual(out.count(b"\x1b"), 2)
        without_term = dict(m.env)
        without_term.pop("TERM", None)
        no_colour = {"TERM=dumb": dict(m.env, TERM="dumb"),
                     "NO_COLOR=1": dict(m.env, TERM="xterm", NO_COLOR="1"),
                     "no TERM": without_term}
        for name, env in no_colour.items():
            with self.subTest(name):
                self.assertNotIn(b"\x1b", self.run_on_terminal(m, env)[1])
        with self.subTest("a pipe"):
            self.assertNotIn(b"\x1b", m.run(env=dict(m.env, TERM="xterm"))[1])

    def test_help_colours_on_a_terminal(self):
        m = Machine(self)
        _, out = self.run_on_terminal(m, dict(m.env, TERM="xterm"), args=["/"])
        self.assertTrue(out.startswith(b"\x1b[91;40mThe syntax"), out[:20])
        self.assertIn(b"should you reboot.\r\n\x1b[32m\r\nWhen you start", out)
        self.assertTrue(out.endswith(b"\r\n\x1b[0m"), out[-20:])


class LinuxConventions(unittest.TestCase):
    """The Linux program answers --help, -h and --version as Linux programs do."""

    def test_help_options_show_the_help_screen(self):
        for option in ["--help", "-h"]:
            with self.subTest(option=option):
                m = Machine(self)
                status, out, elapsed, _ = m.run(option)
                self.assertEqual(status, 0)
                self.assertTrue(out.startswith(b"The syntax for TAVRIN is:\n"), out)
                self.assertEqual(out.count(b"\n"), HELP_LINE_COUNT)
                self.assertGreaterEqual(elapsed, PAUSE)
                self.assertEqual(m.read_settings(), SETTINGS_FILE_PROGRAM)

    def test_version_prints_one_line_at_once_and_touches_no_file(self):
        # The version at the top of NEWS, the release's notes.
        news = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "NEWS")
        with open(news) as f:
            version = f.readline().split()[1].rstrip(",")
        m = Machine(self)
        status, out, elapsed, _ = m.run("--version")
        self.assertEqual((status, out), (0, f"tavrin {version}\n".encode()))
        self.assertEqual(m.pauses(), 0)
        self.assertEqual(sorted(os.listdir(m.dir)), ["stubs", "tavrin"])

    def test_other_options_are_refused_as_before(self):
        m = Machine(self)
        status, out, _, _ = m.run("--help", "me")
        self.assertEqual(status, 1)
        self.assertTrue(out.startswith(b"The command line parameter you used is illegal.\n"))


class SettingsFileOnDisk(unittest.TestCase):
    """The real file calls: nothing reported before it is on the disk, no
    settings file replaced, nothing followed."""

    def faulty(self, m, modes, **more):
        return dict(m.env, FAULTY_IO=modes, **more)

    def test_a_call_that_fails_ends_in_the_trap_with_its_number(self):
        # An existing file for the writes; a missing one for its creation.
        # The numbers are Linux's: EDQUOT, EIO, EMLINK, EXDEV.
        # A write whose sync failed may be in the file: it is not reported.
        cases = [("pwrite-fails", "3", 122), ("fdatasync-fails", None, 5),
                 ("link-fails", "", 31), ("no-hard-links,rename-fails", "", 18)]
        for modes, interval_after, code in cases:
            with self.subTest(modes=modes):
                m = Machine(self)
                if interval_after != "":
                    m.write_settings(settings(3, 1))
                status, out, _, _ = m.run("5", day=2, env=self.faulty(m, modes))
                self.assertEqual(status, 2)
                self.assertEqual(out, TRAP + f" {code} ".encode().ljust(5) + b" 0 \n")
                if interval_after == "":
                    self.assertFalse(os.path.exists(m.settings_path))
                elif interval_after:
                    self.assertEqual(m.read_settings(), settings(interval_after, 1))

    def test_a_file_system_without_hard_links_still_creates_the_file(self):
        m = Machine(self)
        status, out, _, _ = m.run("5", day=2, env=self.faulty(m, "no-hard-links"))
        self.assertEqual((status, out[:41]), (0, b"The interval for CHKDSK has been set for "))
        self.assertEqual(m.read_settings(), created_with(p200="5", p204="2"))
        self.assertEqual(sorted(os.listdir(m.dir)), ["TAVRIN.EXE", "stubs", "tavrin"])

    def test_a_run_killed_while_it_creates_the_file_leaves_none_short(self):
        # A file size limit of 0 ends the run with SIGXFSZ at its first write,
        # in the temporary file; the next run succeeds.
        m = Machine(self)
        killed = subprocess.run(["bash", "-c", 'ulimit -f 0 && exec "$@"', "bash",
                                 *m.command([], 2)], capture_output=True, env=m.env, timeout=30)
        self.assertEqual(killed.returncode, -signal.SIGXFSZ, killed.stderr)
        self.assertFalse(os.path.exists(m.settings_path))
        status, out, _, _ = m.run(day=2)
        self.assertEqual(status, 0)
        self.assertEqual(m.read_settings(), created_with(p200="3", p204="2"))

    def test_racing_runs_keep_the_settings_of_the_one_that_finished_first(self):
        # The first run is held as it puts its new file in place; meanwhile a
        # second makes the file and sets the interval 5.
        m = Machine(self)
        held, release = os.path.join(m.dir, "held"), os.path.join(m.dir, "release")
        first = subprocess.Popen(m.command([], 2), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 env=self.faulty(m, "hold-at-link", FAULTY_IO_HELD=held,
                                                 FAULTY_IO_RELEASE=release), cwd="/")
        for _ in range(1000):
            if os.path.exists(held):
                break
            time.sleep(0.01)
        self.assertTrue(os.path.exists(held), "the first run never reached its link")
        status, out, _, _ = m.run("5", day=2)
        self.assertEqual((status, out.splitlines()[0]),
                         (0, b"The interval for CHKDSK has been set for 5 days."))
        open(release, "w").close()
        first.communicate(timeout=30)
        self.assertEqual(m.read_settings()[199:204], b"5\0\0\0" + b"2")
        self.assertFalse(os.path.exists(m.settings_path + ".new"))

    def test_a_planted_link_as_the_temporary_name_is_not_followed(self):
        m = Machine(self)
        outside = os.path.join(m.dir, "outside.txt")
        with open(outside, "wb") as f:
            f.write(b"not TAVRIN's")
        os.symlink(outside, m.settings_path + ".new")
        status, _, _, _ = m.run(day=2)
        self.assertEqual(status, 0)
        with open(outside, "rb") as f:
            self.assertEqual(f.read(), b"not TAVRIN's")
        self.assertEqual(m.read_settings(), created_with(p200="3", p204="2"))
        self.assertFalse(os.path.lexists(m.settings_path + ".new"))


class ErrorTrap(unittest.TestCase):
    def assert_trap(self, m, status, out, code, location=0):
        self.assertEqual(status, 2)
        self.assertEqual(out, TRAP + f" {code} ".encode().ljust(5) + f" {location} \n".encode())
        self.assertEqual(m.pauses(), 0)

    def test_settings_file_that_is_a_directory(self):
        m = Machine(self)
        os.mkdir(m.settings_path)
        self.assert_trap(m, *m.run("?")[:2], code=21)  # EISDIR

    def test_full_disk_keeps_nothing_and_ends_at_once(self):
        m = Machine(self)
        os.symlink("/dev/full", m.settings_path)
        self.assert_trap(m, *m.run()[:2], code=28)  # ENOSPC
        self.assertEqual(m.checks(), 0)

    def test_shell_that_cannot_be_started_leaves_the_check_due(self):
        # /bin/sh hidden under an empty file in a mount namespace of our own.
        m = Machine(self)
        m.write_settings(settings(3, 1))
        hide_shell = ["unshare", "-m", "bash", "-c",
                      'mount --bind /dev/null /bin/sh && exec "$@"', "bash"]
        probe = subprocess.run(hide_shell + ["true"], capture_output=True)
        if probe.returncode != 0:
            self.skipTest("needs root to hide /bin/sh in a mount namespace: "
                          + probe.stderr.decode().strip())
        done = subprocess.run(hide_shell + m.command([], 4), capture_output=True, env=m.env,
                              timeout=30)
        self.assert_trap(m, done.returncode, done.stdout, code=13)
        self.assertEqual(m.read_settings(), settings(3, 1))  # EACCES: the check stays due

    def test_settings_file_the_user_cannot_write(self):
        m = Machine(self)
        m.write_settings(settings(3, 1))
        os.chmod(m.settings_path, 0o444)
        command = m.command([], 4)
        if os.geteuid() == 0:
            # Root may write anything: run as nobody, who may read but not write the file.
            os.chmod(m.dir, 0o755)
            command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + command
        done = subprocess.run(command, capture_output=True, env=m.env, timeout=30, cwd="/")
        self.assert_trap(m, done.returncode, done.stdout, code=13)
        self.assertEqual(m.read_settings(), settings(3, 1))
        self.assertEqual(m.checks(), 0)

    def test_output_that_fails_at_the_sign_off_line_reports_its_location(self):
        # The run's text is held back until the sign-off line: the first write.
        m = Machine(self)
        m.write_settings(settings(3, 1))
        env = dict(m.env, FAULTY_IO="first-output-fails")
        status, out, _, _ = m.run("5", day=2, env=env)
        self.assert_trap(m, status, out, code=5, location=200)  # EIO
        self.assertEqual(m.read_settings(), settings(5, 2))

    def test_closed_console_pipe(self):
        m = Machine(self)
        m.write_settings(settings(3, 1))
        reader, writer = os.pipe()
        os.close(reader)
        status = m.run("?", stdout=writer)[0]
        os.close(writer)
        self.assertEqual(status, 2)
        self.assertEqual(m.read_settings(), settings(3, 1))


if __name__ == "__main__":
    unittest.main()
