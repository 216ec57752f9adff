#!/usr/bin/python3
"""The batched build checks its grouping again when a project header a test
file includes changes (not only when the file does), and regroups at the
next build when the change breaks it: a small project of two test files
built with cmake/Kiv.cmake (only the check is built, nothing compiled)."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))

PROJECT = """cmake_minimum_required(VERSION 3.25)
project(demo LANGUAGES CXX)
set(KIV_TESTS ON)
set(KIV_UNITY ON)
set(KIV_UNITY_BATCH 8)
foreach(t GTest::gtest GTest::gmock Threads::Threads)
  add_library(${t} INTERFACE IMPORTED)
endforeach()
add_library(kiv_test_main INTERFACE)
include(%s/cmake/Kiv.cmake)
kiv_tests(demo GLOB tests/test_*.cpp)
"""


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)


def run(*cmd):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


@unittest.skipUnless(shutil.which('cmake') and shutil.which('ninja'), 'cmake and ninja are needed')
class HeaderChange(unittest.TestCase):
    def test_a_header_change_that_breaks_the_grouping_stops_the_build_and_regroups(self):
        with tempfile.TemporaryDirectory() as d:
            src, build = os.path.join(d, 'src'), os.path.join(d, 'build')
            write(os.path.join(src, 'CMakeLists.txt'), PROJECT % SOURCE)
            write(os.path.join(src, 'tests', 'helper.h'), 'inline int Helper() { return 0; }\n')
            write(os.path.join(src, 'tests', 'test_a.cpp'),
                  '#include "helper.h"\nnamespace {\nint Alpha() { return Helper(); }\n}\n')
            write(os.path.join(src, 'tests', 'test_b.cpp'), 'namespace {\nint Beta() { return 2; }\n}\n')
            r = run('cmake', '-S', src, '-B', build, '-G', 'Ninja')
            self.assertEqual(r.returncode, 0, r.stdout)
            r = run('ninja', '-C', build, 'demo_tests_groups')
            self.assertEqual(r.returncode, 0, r.stdout)
            stamp = os.path.join(build, 'kiv-regroup.stamp')
            before = os.stat(stamp).st_mtime_ns

            # An unrelated edit of the header: checked again, still fine.
            write(os.path.join(src, 'tests', 'helper.h'), 'inline int Helper() { return 1; }\n')
            r = run('ninja', '-C', build, 'demo_tests_groups')
            self.assertEqual(r.returncode, 0, r.stdout)
            self.assertIn('demo_tests.groups', r.stdout)

            # The header now uses a name test_b.cpp defines, and only
            # test_a.cpp includes it: the two may no longer share a batch.
            write(os.path.join(src, 'tests', 'helper.h'), 'int Beta();\ninline int Helper() { return Beta(); }\n')
            r = run('ninja', '-C', build, 'demo_tests_groups')
            self.assertNotEqual(r.returncode, 0, r.stdout)
            self.assertIn('regrouping at the next build', r.stdout)
            self.assertGreater(os.stat(stamp).st_mtime_ns, before)

            # The next build configures again, regroups and passes.
            r = run('ninja', '-C', build, 'demo_tests_groups')
            self.assertEqual(r.returncode, 0, r.stdout)
            self.assertIn('Re-running CMake', r.stdout)


if __name__ == '__main__':
    unittest.main()
