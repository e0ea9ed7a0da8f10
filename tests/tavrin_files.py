"""What the Python tests and scripts share: one reference date for each
weekday, the program's own texts that several of them check, and settings
files made to order."""

# Monday = 1 to Sunday = 7, in the week of 21 December 2026; midday, far from
# a midnight that DOSBox would not roll over.
DATES = {day: f"2026-12-{20 + day} 12:00:00" for day in range(1, 8)}

# TAVRIN's texts, without their line ends, which lines() gives as DOS
# (CR LF) or Linux (LF) writes them.
TRAP = "There has been an error.  Please notify author of these numbers: "
BANNER = "CHKDSK is monitored by TAVRIN."
NEEDS = "TAVRIN needs DOS 3.0 or later."
FIRST_RUN = ("TAVRIN has been set for its default 3 day frequency.",
             "It also assumes CHKDSK has been run for today.  If not, type: TAVRIN O",
             "Be sure to add TAVRIN to AUTOEXEC.BAT for automatic monitoring.")
# The help screen's lines, the blank ones among them.
HELP_LINE_COUNT = 18
DOS_LINE_END = b"\r\n"
LINUX_LINE_END = b"\n"


def lines(*texts, end=DOS_LINE_END):
    """The texts as lines, each with the line end."""
    return b"".join(text.encode() + end for text in texts)


# What a settings file that TAVRIN creates begins with: a program of a few
# 8086 instructions that says what the file is and ends with ERRORLEVEL 2.
SETTINGS_FILE_PROGRAM = (b"\xBA\x0C\x01\xB4\x09\xCD\x21\xB8\x02\x4C\xCD\x21"
                         b"This file holds TAVRIN's settings.\r\n$")


def with_settings(base=bytes(512), **texts):
    """The bytes of base with each text written from its position on, named
    p200, p204 and so on (positions counted from 1); the file grows with zero
    bytes where a text reaches past its end."""
    data = bytearray(base)
    for name, text in texts.items():
        start = int(name[1:]) - 1
        data.extend(bytes(max(0, start + len(text) - len(data))))
        data[start:start + len(text)] = text.encode()
    return bytes(data)


def created_with(**texts):
    """A settings file as TAVRIN creates it, with these texts written."""
    return with_settings(SETTINGS_FILE_PROGRAM, **texts)
