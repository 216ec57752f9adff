#!/usr/bin/python3
"""cmake/kiv-class-names.py: every form of class definition is named with its
namespaces and outer classes, and two places defining one name are found
(the modeller's grid and the statement page grid were once both SCellGrid).
Explicit specialisations are named with their arguments; partial ones are
left out."""
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, '..', 'kiv-class-names.py')
spec = importlib.util.spec_from_file_location('kiv_class_names', SCRIPT)
kc = importlib.util.module_from_spec(spec)
spec.loader.exec_module(kc)

# (text, the qualified names it defines)
DEFINITIONS = [
    ('class A { int x; };', ['A']),
    ('struct A final : public B, private C<int> { };', ['A']),
    ('class KIV_EXPORT A : B {};', ['A']),
    ('struct alignas(16) [[nodiscard]] A {};', ['A']),
    ('template <typename T, class U = int> class A { T t; };', ['A']),
    ('union U { int i; float f; };', ['U']),
    ('typedef struct tagRECT { long left; } RECT;', ['tagRECT']),
    ('namespace n { namespace m { struct A {}; } }', ['n::m::A']),
    ('namespace n::m { struct A {}; }', ['n::m::A']),
    ('inline namespace v1 { struct A {}; }', ['v1::A']),
    ('extern "C" { struct A { int x; }; }', ['A']),
    ('class A { public: struct In { }; private: class Other; };', ['A', 'A::In']),
    ('class A : public QObject { Q_OBJECT public: struct In {}; signals: void f(); };', ['A', 'A::In']),
    ('class A { Q_OBJECT\npublic slots:\n struct In {}; };', ['A', 'A::In']),
    ('struct A::In { int x; };', ['A::In']),
    ('namespace n { struct A; } struct n::A { };', ['n::A']),
    ('template <class T> struct A<T>::In { };', ['A::In']),
    ('typedef struct { int x; } Name, *PName;', ['Name']),
    ('namespace n { class A { typedef union { int i; } In; }; }', ['n::A', 'n::A::In']),
    ('static const struct Row { int a; } table[] = {{1}};', ['Row']),
    ('namespace n { constexpr struct Row { int a; } kRows[] { {1} }; }', ['n::Row']),
    ('template <> struct std::hash<n::X> { size_t operator()(const n::X&) const; };', ['std::hash<n::X>']),
    ('namespace std { template <> struct hash< ::n::X > { }; }', ['std::hash<n::X>']),
    ('template <> struct Pair<int, unsigned int> { };', ['Pair<int,unsigned int>']),
    ('KIV_EXPORT class CName { };', ['CName']),
    ('class DECLARE_API(kiv) CName : public B { };', ['CName']),
    # nothing of these is a class of a name that can clash
    ('namespace { struct A {}; class B { struct C {}; }; }', []),
    ('void f() { struct Local { int x; }; }', []),
    ('struct A* make() { return nullptr; }', []),
    ('class A;\nstruct B;\nfriend class C;', []),
    ('typedef struct { int x; } *PName;', []),
    ('struct stat st {};\nconst struct flock lock { 0 };', []),
    ('template <class T> struct Box<T*> { };', []),
    ('enum class E { a, b };\nenum struct F { c };', []),
    ('struct { int x; } unnamed;', []),
    ('auto x = [] { struct L {}; return 0; }();', []),
    ('int f(struct A a) { return 0; }', []),
    ('// struct Commented {};\n/* class Block {}; */\nconst char* s = "struct InString {};";', []),
]


class Definitions(unittest.TestCase):
    def test_forms(self):
        for text, names in DEFINITIONS:
            with self.subTest(text=text):
                self.assertEqual([n for n, _ in kc.definitions(text)], names)

    def test_lines_after_multiline_comments_literals_and_continued_directives(self):
        text = '/* one\n two\n three */\nconst char* s = R"(a\nb\nc)";\n\nstruct A {\n};\n'
        self.assertEqual(kc.definitions(text), [('A', 8)])
        text = '#define M(x) \\\n  (x) + \\\n  1\nstruct A {\n};\ntypedef struct {\n} B;\n'
        self.assertEqual(kc.definitions(text), [('A', 4), ('B', 7)])


class Clashes(unittest.TestCase):
    def run_on(self, files):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                    f.write(text)
            found, _, _ = kc.clashes(root, kc.project_files(root))
            proc = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
            return found, proc

    def test_two_grids_of_one_name(self):
        found, proc = self.run_on({
            'object/cellgrid.h': '#pragma once\nclass SCellGrid {\npublic:\n  struct Range { int lo; };\n};\n',
            'kivlist/grid/cellgrid.h': '#pragma once\n\nclass SCellGrid {\n  virtual ~SCellGrid();\n};\n',
            'object/lines.cpp': '#include "object/cellgrid.h"\nnamespace { struct Range {}; }\n',
        })
        self.assertEqual(found, {'SCellGrid': [('kivlist/grid/cellgrid.h', 3), ('object/cellgrid.h', 2)]})
        self.assertEqual(proc.returncode, 1)
        self.assertIn('SCellGrid is defined in 2 places', proc.stdout)
        self.assertIn('object/cellgrid.h:2', proc.stdout)

    def test_names_kept_apart(self):
        found, proc = self.run_on({
            'a/one.cpp': 'namespace { struct Fixture {}; }\nnamespace a { class CMainFrame {}; }\n',
            'b/two.cpp': 'namespace { struct Fixture {}; }\nnamespace b { class CMainFrame {}; }\n',
            'b/three.cpp': 'struct Outer { struct Fixture {}; };\n',
        })
        self.assertEqual(found, {})
        self.assertEqual(proc.returncode, 0, proc.stdout)

    def test_nested_and_test_file_clashes(self):
        found, _ = self.run_on({
            'a/tests/test_a.cpp': 'struct Fixture { };\n',
            'b/tests/test_b.cpp': '\nstruct Fixture : ::testing::Test { };\n',
            'a/x.h': 'namespace n { class A { struct In {}; }; }\n',
            'b/y.cpp': 'namespace n {\nstruct A::In { };\n}\n',
        })
        self.assertEqual(sorted(found), ['Fixture', 'n::A::In'])

    def test_specialisations_and_typedef_names(self):
        found, _ = self.run_on({
            'a/hash.h': 'template <> struct std::hash<CStringW> { size_t operator()(const CStringW&) const; };\n',
            'b/hash.h': 'namespace std {\ntemplate <>\nstruct hash<CStringW> { };\n}\n',
            'a/rows.cpp': 'typedef struct { int a; } SRow;\n',
            'b/rows.cpp': '\nstatic const struct SRow { int a; } kRows[] = {{1}};\n',
            'c/box.h': 'template <class T> struct Box<T*> { };\n',
            'd/box.h': 'template <class U> struct Box<U*> { };\n',
        })
        self.assertEqual(found, {'std::hash<CStringW>': [('a/hash.h', 1), ('b/hash.h', 3)],
                                 'SRow': [('a/rows.cpp', 1), ('b/rows.cpp', 2)]})


if __name__ == '__main__':
    unittest.main()
