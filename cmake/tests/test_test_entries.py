#!/usr/bin/python3
"""cmake/kiv-test-entries.py on a build folder of stand-in programs: a test
left out, run twice, or a file named by two entries is found."""
import contextlib
import importlib.util
import io
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location('kiv_test_entries', os.path.join(HERE, '..', 'kiv-test-entries.py'))
kte = importlib.util.module_from_spec(spec)
spec.loader.exec_module(kte)

# A GoogleTest program of two files: a.cpp holds A.one and A.two, b.cpp B.one.
PROGRAM = """#!/bin/sh
case "$1" in
  --kiv_test_file=*/a.cpp) printf 'A.\\n  one\\n  two\\n' ;;
  --kiv_test_file=*/b.cpp) printf 'B.\\n  one\\n' ;;
  --gtest_list_tests) printf 'A.\\n  one\\n  two\\nB.\\n  one\\n' ;;
  *) exit 1 ;;
esac
"""


def check(entries):
    """kiv-test-entries.py's exit status and faults for a build folder whose
    entries run the program with the given arguments (None: none)."""
    with tempfile.TemporaryDirectory() as d:
        program = os.path.join(d, 'prog')
        with open(program, 'w') as f:
            f.write(PROGRAM)
        os.chmod(program, 0o755)
        for name in ('a.cpp', 'b.cpp'):
            open(os.path.join(d, name), 'w').close()
        with open(os.path.join(d, 'CTestTestfile.cmake'), 'w') as f:
            for i, arg in enumerate(entries):
                f.write('add_test([=[e%d]=] "%s"%s)\n' % (i, program, ' "--kiv_test_file=%s/%s"' % (d, arg) if arg else ''))
        err = io.StringIO()
        with contextlib.redirect_stderr(err), contextlib.redirect_stdout(io.StringIO()):
            rc = kte.main(['kiv-test-entries.py', d])
        return rc, err.getvalue()


class Entries(unittest.TestCase):
    def test_cases(self):
        cases = [
            (['a.cpp', 'b.cpp'], 0, []),
            (['a.cpp'], 1, ['B.one of', 'run by no entry']),
            (['a.cpp', 'b.cpp', 'b.cpp'], 1, ['b.cpp is the file of 2 entries', 'B.one of']),
            (['a.cpp', 'b.cpp', None], 1, ['runs every test of']),
            ([None], 0, []),
        ]
        for entries, want_rc, want in cases:
            with self.subTest(entries=entries):
                rc, err = check(entries)
                self.assertEqual(rc, want_rc, err)
                for w in want:
                    self.assertIn(w, err)


if __name__ == '__main__':
    unittest.main()
