#!/usr/bin/python3
"""cmake/kiv-groups.py: the names each declaration form defines keep the
files that define them apart (two classes of one name in one test program
break the one-definition rule without any compile or link error)."""
import importlib.util
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location('kiv_groups', os.path.join(HERE, '..', 'kiv-groups.py'))
kg = importlib.util.module_from_spec(spec)
spec.loader.exec_module(kg)

# Each defines Vec, the one a plain 'struct Vec' defines.
CLASS_FORMS = [
    'struct Vec { int x; };',
    'struct alignas(16) Vec { float v[4]; };',
    'struct alignas(alignof(double)) Vec { double d; };',
    'struct __attribute__((packed)) Vec { char c; int x; };',
    'struct __attribute__ ((aligned(8), may_alias)) Vec { int x; };',
    'struct [[deprecated]] Vec { int x; };',
    'struct [[deprecated("old")]] alignas(8) Vec { int x; };',
    'class Vec final { public: int x; };',
    'class alignas(8) Vec final : public std::exception { int x; };',
    'struct __attribute__((visibility("hidden"))) Vec : std::exception {};',
    'template <typename T> struct Vec { T x; };',
    'template <int N> class alignas(N) Vec { char c[N]; };',
    'template <typename T, typename = void>\nstruct [[nodiscard]] Vec final {};',
    'typedef struct Vec { int x; } VecT;',
    'typedef struct { int x; } Vec;',
    'typedef struct alignas(4) { int x; } Vec;',
    'union alignas(8) Vec { int i; float f; };',
    'enum class Vec : int { a, b };',
    'enum [[nodiscard]] Vec { va, vb };',
]
# Each defines the variable counter or the function helper.
OTHER_FORMS = [
    ('int counter = 0;', 'counter'),
    ('alignas(64) int counter = 1;', 'counter'),
    ('[[maybe_unused]] int counter = 2;', 'counter'),
    ('__attribute__((used)) int counter = 3;', 'counter'),
    ('alignas(16) float counter[4] = {};', 'counter'),
    ('int helper() { return 1; }', 'helper'),
    ('[[nodiscard]] int helper() { return 2; }', 'helper'),
    ('__attribute__((noinline)) int helper() { return 3; }', 'helper'),
    ('__attribute__((noinline, cold)) static int other(); int helper() { return 4; }', 'helper'),
    ('alignas(8) static int kept = 0;\nint helper() { return kept; }', 'helper'),
]


class Files:
    def __init__(self, folder):
        self.folder = folder
        self.n = 0

    def add(self, text):
        self.n += 1
        path = os.path.join(self.folder, 'test_%02d.cpp' % self.n)
        with open(path, 'w') as f:
            f.write(text + '\n')
        return path


def grouping(a, b):
    """(same program, same batch) of two files holding a and b."""
    with tempfile.TemporaryDirectory() as d:
        files = Files(d)
        fa, fb = files.add(a), files.add(b)
        lines = {f: (p, b) for p, b, f in kg.group([fa, fb], 8, True)}
    return lines[fa][0] == lines[fb][0], lines[fa] == lines[fb]


class DeclarationForms(unittest.TestCase):
    def test_classes_of_one_name_in_a_namespace_are_programs_apart(self):
        for a in CLASS_FORMS:
            with self.subTest(a=a):
                same_program, _ = grouping('namespace lib {\n' + a + '\n}', 'namespace lib {\nstruct Vec { int y; };\n}')
                self.assertFalse(same_program)

    def test_classes_of_one_name_in_unnamed_namespaces_share_a_program_not_a_batch(self):
        for a in CLASS_FORMS:
            with self.subTest(a=a):
                same_program, same_batch = grouping('namespace {\n' + a + '\nint f() { return sizeof(Vec); }\n}',
                                                    'namespace {\nstruct Vec { int y; };\nint g() { return sizeof(Vec); }\n}')
                self.assertTrue(same_program)
                self.assertFalse(same_batch)

    def test_scan_names_the_class(self):
        for a in CLASS_FORMS:
            with self.subTest(a=a):
                s = kg.scan('namespace lib {\n' + a + '\n}\n', False)
                self.assertIn('Vec', s.external)
                self.assertFalse({'alignas', '__attribute__', 'aligned', 'packed', 'final', 'deprecated'} & s.defined)

    def test_variables_and_functions_of_one_name_are_programs_apart(self):
        for a, name in OTHER_FORMS:
            for b, other in OTHER_FORMS:
                if name != other:
                    continue
                with self.subTest(a=a, b=b):
                    same_program, _ = grouping('namespace lib {\n' + a + '\n}', 'namespace lib {\n' + b + '\n}')
                    self.assertFalse(same_program)
                    s = kg.scan('namespace lib {\n' + a + '\n}\n', False)
                    self.assertIn(name, s.external)

    def test_different_names_share_a_program_and_a_batch(self):
        same_program, same_batch = grouping('namespace lib {\nstruct alignas(16) Vec { int x; };\n}',
                                            'namespace lib {\nstruct __attribute__((packed)) Mat { int y; };\n}')
        self.assertTrue(same_program)
        self.assertTrue(same_batch)


class CheckMode(unittest.TestCase):
    def test_check_finds_two_classes_of_one_name_in_one_program(self):
        with tempfile.TemporaryDirectory() as d:
            files = Files(d)
            fa = files.add('namespace lib {\nstruct alignas(16) Vec { float v[4]; };\n}')
            fb = files.add('namespace lib {\nstruct Vec { int y; };\n}')
            regroup = os.path.join(d, 'regroup')
            rc = kg.main(['kiv-groups.py', 'check', '--regroup', regroup, '0:0:' + fa, '0:1:' + fb, '--programs'])
            self.assertEqual(rc, 1)
            self.assertTrue(os.path.exists(regroup))
            stamp = os.path.join(d, 'stamp')
            rc = kg.main(['kiv-groups.py', 'check', '--stamp', stamp, '0:0:' + fa, '1:0:' + fb, '--programs'])
            self.assertEqual(rc, 0)
            self.assertTrue(os.path.exists(stamp))


if __name__ == '__main__':
    unittest.main()
