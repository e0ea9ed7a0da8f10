"""The machines the tests run TAVRIN on, one module each (dosbox, real_dos,
real_dos_8086, dosbox_x, host), and what they share: the contract every
machine keeps (contract), the folder of a run's files (folder), the boot
rule (boots), the build's paths (build), and the batch lines and
scheduling of the cases (batch)."""
