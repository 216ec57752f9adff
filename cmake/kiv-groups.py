#!/usr/bin/python3
"""Groups the source files of one target for batched (unity) compilation and,
for test files, into as few programs as can safely hold them.

  kiv-groups.py group [--batch N] [--programs] <file>...
      prints one line per file: <program> <batch> <file> (at most N files a
      batch, default 8; without --programs every file is of program 0)
  kiv-groups.py check [--stamp <file>] [--depfile <file>] [--regroup <file>] [--programs] <program>:<batch>:<file>...
      verifies that a grouping made earlier still holds for the files as they
      are now; if not, touches --regroup (so that the next build configures
      again) and fails. On success touches --stamp. --depfile: writes there
      the project headers the files include, as the stamp's dependencies
      (the check is made again when one of them changes).

Two files share a batch (one translation unit) only when no name one of them
defines at file scope (in a namespace, anonymous or not, static or not, or as
a macro, or brought in by a using declaration) appears anywhere in the
other, and both have the same using directives at file scope: a helper of one file can then
neither collide with nor be picked up by the other, and name lookup and
overload resolution in each stay what they were on its own; nor may a name
one file defines be used by a project header only the other includes. A file that includes X11's headers (whose
macros break other headers) is a batch of its own, and a file that uses one
of Qt's keywords (macros) as a name shares none with a file that includes Qt.

Two test files share a program only when they define no name of external
linkage in common (a class, function or variable of the same name outside
an anonymous namespace would break the one-definition rule silently) and no
GoogleTest test suite (one name is one suite, with one fixture), and
neither registers a global test environment of its own (which would set up
every test of the program) or defines a function in the global namespace
(one that stands in for a system library's would do so for every test), and
they include no common header that defines something not inline.
"""
import argparse
import os
import re
import sys
from dataclasses import dataclass

TOKEN = re.compile(r'[A-Za-z_]\w*|::|\S')
KEYWORDS = {
    'alignas', 'alignof', 'auto', 'bool', 'char', 'char8_t', 'char16_t', 'char32_t', 'class', 'const',
    'consteval', 'constexpr', 'constinit', 'decltype', 'default', 'delete', 'double', 'enum', 'explicit',
    'extern', 'final', 'float', 'friend', 'inline', 'int', 'long', 'mutable', 'namespace', 'noexcept',
    'operator', 'override', 'private', 'protected', 'public', 'return', 'short', 'signed', 'sizeof',
    'static', 'static_assert', 'struct', 'template', 'thread_local', 'typedef', 'typename', 'union',
    'unsigned', 'using', 'virtual', 'void', 'volatile', 'wchar_t', 'requires', 'concept', 'std',
}


def strip(text):
    """The text without comments, string and character literals; preprocessor
    lines are returned apart."""
    out = []
    pp = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in ' \t':
            out.append(c)
            i += 1
            continue
        if line_start and c == '#':
            j = i
            while True:
                k = text.find('\n', j)
                if k < 0:
                    k = n
                if k > 0 and text[k - 1] == '\\':
                    j = k + 1
                    continue
                break
            pp.append(re.sub(r'/\*.*?\*/|//.*', '', text[i:k].replace('\\\n', ' ')))
            out.append('\n' * text.count('\n', i, k))  # the continued lines keep their numbers
            i = k
            continue
        line_start = False
        if c == '\n':
            line_start = True
            out.append(c)
            i += 1
        elif text.startswith('//', i):
            k = text.find('\n', i)
            i = n if k < 0 else k
        elif text.startswith('/*', i):
            k = text.find('*/', i + 2)
            k = n if k < 0 else k + 2
            out.append(' ' + '\n' * text.count('\n', i, k))  # lines keep their numbers
            i = k
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            m = re.match(r'R"([^(\s]*)\(', text[i - 1:i + 20]) if i > 0 and text[i - 1] == 'R' else None
            start = i
            if m:
                end = text.find(')' + m.group(1) + '"', i)
                i = n if end < 0 else end + len(m.group(1)) + 2
            else:
                j = i + 1
                while j < n and text[j] != c:
                    j += 2 if text[j] == '\\' else 1
                i = j + 1
            out.append(' 0 ' + '\n' * text.count('\n', start, i))
        else:
            out.append(c)
            i += 1
    return ''.join(out), pp


QT_KEYWORDS = {'slots', 'signals', 'emit', 'foreach', 'forever'}
# Words that take a bracketed argument and say nothing of the name declared.
ATTRIBUTE_WORDS = {'alignas', '__attribute__', '__attribute', '__declspec'}


def skip_forward(toks, k, open_, close):
    """From an opening bracket at k to the token after its closing one."""
    depth = 0
    while k < len(toks):
        if toks[k] == open_:
            depth += 1
        elif toks[k] == close:
            depth -= 1
            if depth == 0:
                break
        k += 1
    return k + 1


def normalize(toks):
    """The tokens without template heads, attributes of every spelling
    ([[...]], __attribute__((...)), __declspec(...)) and alignment specifiers."""
    out = []
    k = 0
    while k < len(toks):
        if toks[k] == 'template' and k + 1 < len(toks) and toks[k + 1] == '<':
            k = skip_forward(toks, k + 1, '<', '>')
            continue
        if toks[k] == '[' and k + 1 < len(toks) and toks[k + 1] == '[':
            k = skip_forward(toks, k, '[', ']')
            continue
        if toks[k] in ATTRIBUTE_WORDS and k + 1 < len(toks) and toks[k + 1] == '(':
            k = skip_forward(toks, k + 1, '(', ')')
            continue
        out.append(toks[k])
        k += 1
    return out


@dataclass(frozen=True)
class Scan:
    """What one file defines and uses, read from its own text."""
    defined: frozenset        # names defined at file scope (macros included)
    external: frozenset       # of them those of external linkage, and the test suites
    idents: frozenset         # every identifier of the file
    own_program: bool         # sets up a global test environment or defines a global function
    alone: bool               # includes X11's headers: a batch of its own
    includes_qt: bool         # includes a Qt header, itself or through the project's
    uses_qt_keywords: bool    # uses a Qt keyword as a name without including Qt
    usings: frozenset         # using directives and declarations at file scope
    noninline: bool           # defines a function or class member that is not inline


@dataclass(frozen=True)
class FileInfo:
    """A file to group: its scan and what the project headers it includes add."""
    scan: Scan
    headers: frozenset        # project headers it includes, directly or through others
    header_users: dict        # name some file of the group defines -> headers here using it
    odr_headers: frozenset    # of its headers those that define something not inline


def scan(text, includes_qt):
    """What the text of a file (or header) defines and uses, a Scan;
    includes_qt: whether the file includes a Qt header."""
    body, pp = strip(text)
    defined, external, global_functions, usings = set(), set(), set(), set()
    noninline = []
    for line in pp:
        m = re.match(r'\s*#\s*define\s+(\w+)', line)
        if m:
            defined.add(m.group(1))
    tokens = TOKEN.findall(body)
    idents = {t for t in tokens if t[0].isalpha() or t[0] == '_'}
    for line in pp:
        idents.update(re.findall(r'[A-Za-z_]\w*', line))

    # Scopes: 'ns' (named namespace), 'anon' (anonymous namespace), 'ext'
    # (extern "C" and the like), 'skip' (a class, function or initializer body).
    stack = []
    stmt = []

    def at_file_scope():
        return all(s in ('ns', 'anon', 'ext') for s in stack)

    def internal_scope():
        return 'anon' in stack

    def declare(name, linkage_external, function=False):
        if not name or name in KEYWORDS:
            return
        defined.add(name)
        if linkage_external and not internal_scope():
            external.add(name)
            if function and 'ns' not in stack:
                global_functions.add(name)

    def name_before(toks, idx):
        # the identifier just before toks[idx], unless it is qualified (A::f).
        j = idx - 1
        def skip_back(j, close, open_):
            # from a closing bracket at j to the token before its opening one.
            depth = 0
            while j >= 0:
                if toks[j] == close:
                    depth += 1
                elif toks[j] == open_:
                    depth -= 1
                    if depth == 0:
                        break
                j -= 1
            return j - 1
        while j >= 0 and toks[j] == ']':  # an array's bounds
            j = skip_back(j, ']', '[')
        while j >= 0 and toks[j] == '>':  # template arguments
            j = skip_back(j, '>', '<')
        if j >= 0 and re.match(r'[A-Za-z_]\w*$', toks[j]):
            if j >= 1 and toks[j - 1] == '::':
                return None
            if j >= 1 and toks[j - 1] == 'operator':
                return None
            return toks[j]
        return None

    def first_at_depth0(toks, what):
        depth = 0
        for k, t in enumerate(toks):
            if t in ('(', '['):
                if depth == 0 and t in what:
                    return k
                depth += 1
            elif t in (')', ']'):
                depth -= 1
            elif depth == 0 and t in what:
                return k
        return -1

    def open_brace(toks):
        """Kind of the scope a '{' opens after the statement toks, declaring
        what it defines."""
        if not at_file_scope():
            return 'skip', False
        templated = bool(toks) and toks[0] == 'template'
        toks = normalize(toks)
        if 'operator' in toks:
            return 'skip', False
        if toks and toks[0] == 'namespace' or (len(toks) > 1 and toks[:2] == ['inline', 'namespace']):
            named = any(re.match(r'[A-Za-z_]', t) for t in toks if t not in ('namespace', 'inline'))
            return ('ns' if named else 'anon'), False
        if toks and toks[0] == 'extern' and len(toks) <= 2:
            return 'ext', False
        static = 'static' in toks
        eq = first_at_depth0(toks, ('=',))
        par = first_at_depth0(toks, ('(',))
        for kw in ('class', 'struct', 'union', 'enum'):
            if kw in toks and (eq < 0 or toks.index(kw) < eq) and (par < 0 or toks.index(kw) < par):
                k = toks.index(kw) + 1
                while k < len(toks) and toks[k] in ('class', 'struct', 'final', '['):
                    k += 1
                if k < len(toks) and re.match(r'[A-Za-z_]\w*$', toks[k]) and not (k + 1 < len(toks) and toks[k + 1] == '::'):
                    declare(toks[k], True)
                return 'skip', True
        if eq >= 0 and (par < 0 or eq < par):
            var = name_before(toks, eq)
            declare(var, not static and ('inline' in toks or not ({'const', 'constexpr'} & set(toks))))
            return 'skip', True
        if par >= 0:
            fn = name_before(toks, par)
            if fn and not re.match(r'[A-Z][A-Z0-9_]+$', fn) and not static and not internal_scope() \
                    and not ({'inline', 'constexpr', 'consteval'} & set(toks)) and not templated:
                noninline.append(fn)
            if fn and re.match(r'IMPLEMENT_', fn):
                noninline.append(fn)
            if fn and fn.isupper() or (fn and re.match(r'[A-Z][A-Z0-9_]+$', fn)):
                # a macro that defines something: the matchers and actions of
                # the mocking library define a class named by their first argument.
                if re.match(r'(MATCHER|ACTION)', fn) and par + 1 < len(toks):
                    declare(toks[par + 1], True)
                return 'skip', False
            declare(fn, not static, function=True)
            return 'skip', False
        var = name_before(toks, len(toks))
        declare(var, not static and ('inline' in toks or not ({'const', 'constexpr'} & set(toks))))
        return 'skip', True

    def end_statement(toks):
        if not at_file_scope():
            return
        toks = normalize(toks)
        if not toks or 'operator' in toks:
            return
        if toks[0] == 'namespace':
            return  # an alias
        if toks[0] in ('using',):
            if len(toks) > 2 and toks[1] != 'namespace' and toks[2] == '=':
                declare(toks[1], False)
            elif len(toks) > 1 and toks[1] == 'namespace':
                usings.add(' '.join(toks))
            else:
                # a using declaration brings its name in like a definition
                # (harmless next to the same declaration)
                usings.add(' '.join(toks))
            return
        if toks[0] == 'typedef':
            # typedef struct {...} Name: the class takes the name for linkage
            declare(name_before(toks, len(toks)), '{}' in toks)
            return
        if toks[0] in ('template', 'static_assert', 'friend') or toks[0] == 'extern' and '=' not in toks:
            return
        if toks[0] in ('class', 'struct', 'union', 'enum') and len(toks) <= 3:
            return  # forward declaration
        static = 'static' in toks
        eq = first_at_depth0(toks, ('=',))
        par = first_at_depth0(toks, ('(',))
        if eq >= 0 and (par < 0 or eq < par):
            var = name_before(toks, eq)
            declare(var, not static and ('inline' in toks or not ({'const', 'constexpr'} & set(toks))))
        elif par >= 0:
            fn = name_before(toks, par)
            if fn and re.match(r'IMPLEMENT_', fn):
                noninline.append(fn)
            if fn and not re.match(r'[A-Z][A-Z0-9_]+$', fn):
                # a declaration only, or an object built by its constructor
                defined.add(fn)
        else:
            var = name_before(toks, len(toks))
            if var:
                declare(var, not static and ('inline' in toks or not ({'const', 'constexpr'} & set(toks))))

    def first_close(toks):
        # index of the ')' that closes the first '('
        depth = 0
        for k, x in enumerate(toks):
            if x == '(':
                depth += 1
            elif x == ')':
                depth -= 1
                if depth == 0:
                    return k
        return -1

    continuing = []   # for each 'skip' scope: whether the statement goes on after its '}'
    for t in tokens:
        if t == '{':
            if stack and stack[-1] == 'skip':
                stack.append('skip')
                continuing.append(False)
                continue
            kind, cont = open_brace(stmt)
            stack.append(kind)
            continuing.append(cont)
            if not cont:
                stmt = []
            else:
                stmt = stmt + ['{}']
        elif t == '}':
            if not stack:
                continue
            kind = stack.pop()
            cont = continuing.pop()
            if not stack or stack[-1] != 'skip':
                if not cont:
                    stmt = []
        elif stack and stack[-1] == 'skip':
            continue
        elif t == ';':
            end_statement(stmt)
            stmt = []
        else:
            # A macro invoked without a semicolon (IMPLEMENT_SERIAL(...))
            # ends its statement where the next declaration starts.
            if (len(stmt) >= 3 and stmt[-1] == ')' and re.match(r'[A-Z][A-Z0-9_]+$', stmt[0]) and stmt[1] == '('
                    and first_close(stmt) == len(stmt) - 1
                    and (re.match(r'[A-Za-z_]', t) and t not in ('const', 'noexcept', 'override', 'final', 'try', 'mutable'))):
                if stmt[0].startswith('IMPLEMENT_') and at_file_scope():
                    noninline.append(stmt[0])
                stmt = []
            stmt.append(t)
    # A program of its own for a file that sets up a global test environment
    # (it would set up every test of the program) or defines a function of
    # the global namespace (one that stands in for a system library's, for
    # example, would do so for every test of the program).
    env = 'AddGlobalTestEnvironment' in body or bool(global_functions)
    # Qt's keywords are macros: a file that uses one as a name (slots) must
    # not follow a file that includes Qt.
    uses_qt_keywords = bool(idents & QT_KEYWORDS) and not includes_qt
    # X11's headers define macros (None, Bool, Status, Cursor...) that break
    # the headers of the files after them: such a file is a batch of its own.
    alone = any(re.match(r'\s*#\s*include\s*<X11/', line) for line in pp)
    # GoogleTest's test suites: one name is one suite in a program, so two
    # files with a suite of the same name (each with its own fixture) are
    # programs apart.
    for m in re.finditer(r'\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|TYPED_TEST_SUITE|TYPED_TEST_SUITE_P|'
                         r'REGISTER_TYPED_TEST_SUITE_P)\s*\(\s*(\w+)', body):
        external.add('test suite ' + m.group(1))
    for m in re.finditer(r'\bINSTANTIATE_(?:TYPED_)?TEST_SUITE_P\s*\(\s*(\w*)\s*,\s*(\w+)', body):
        external.add('test suite %s/%s' % (m.group(1), m.group(2)))
    return Scan(defined=frozenset(defined), external=frozenset(external), idents=frozenset(idents),
                own_program=env, alone=alone, includes_qt=includes_qt, uses_qt_keywords=uses_qt_keywords,
                usings=frozenset(usings), noninline=bool(noninline))


def read(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        return f.read()


def find_include(path, name):
    """The file a quoted #include of path names: beside it or in a folder
    above it; None when there is none."""
    d = os.path.dirname(path)
    while True:
        cand = os.path.join(d, name)
        if os.path.isfile(cand):
            return os.path.abspath(cand)
        up = os.path.dirname(d)
        if up == d:
            return None
        d = up


class Project:
    """The files and headers read for one run, each read once."""

    def __init__(self):
        self._headers = {}
        self._qt = {}
        self._idents = {}
        self._scans = {}

    def headers(self, path):
        """The project's headers the file includes, directly or through others."""
        path = os.path.abspath(path)
        if path in self._headers:
            return self._headers[path]
        self._headers[path] = set()
        try:
            text = read(path)
        except OSError:
            return set()
        found = set()
        for m in re.finditer(r'^\s*#\s*include\s*"([^"]+)"', text, re.M):
            cand = find_include(path, m.group(1))
            if cand:
                found.add(cand)
                found |= self.headers(cand)
        self._headers[path] = found
        return found

    def includes_qt(self, path):
        """Whether the file includes a Qt header, itself or through the
        project's headers."""
        path = os.path.abspath(path)
        if path in self._qt:
            return self._qt[path]
        self._qt[path] = False
        try:
            text = read(path)
        except OSError:
            return False
        found = False
        for m in re.finditer(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', text, re.M):
            kind, name = m.group(1), m.group(2)
            if kind == '<':
                if re.match(r'Q|Qt', name):
                    found = True
                    break
                continue
            cand = find_include(path, name)
            if cand and self.includes_qt(cand):
                found = True
                break
        self._qt[path] = found
        return found

    def idents(self, path):
        """Every identifier of a header."""
        if path not in self._idents:
            body, pp = strip(read(path))
            ids = set(TOKEN.findall(body))
            for line in pp:
                ids.update(re.findall(r'[A-Za-z_]\w*', line))
            self._idents[path] = ids
        return self._idents[path]

    def scan(self, path):
        path = os.path.abspath(path)
        if path not in self._scans:
            self._scans[path] = scan(read(path), self.includes_qt(path))
        return self._scans[path]

    def header_users(self, path, names):
        """For each of the names, the project headers of the file that use it."""
        out = {}
        for h in self.headers(path):
            for n in names & self.idents(h):
                out.setdefault(n, set()).add(h)
        return out

    def prepare(self, files):
        """A FileInfo for every file."""
        scans = {f: self.scan(f) for f in files}
        names = set()
        for s in scans.values():
            names |= s.defined
        info = {}
        for f, s in scans.items():
            headers = self.headers(f)
            info[f] = FileInfo(scan=s, headers=frozenset(headers), header_users=self.header_users(f, names),
                               odr_headers=frozenset(h for h in headers if self.scan(h).noninline))
        return info


def unity_clash(a, b):
    """Whether the files a and b (FileInfo) may not share a batch."""
    sa, sb = a.scan, b.scan
    if (sa.alone or sb.alone or bool(sa.defined & sb.idents) or bool(sb.defined & sa.idents)
            or (sa.includes_qt and sb.uses_qt_keywords) or (sb.includes_qt and sa.uses_qt_keywords)):
        return True
    da = {u for u in sa.usings if u.startswith('using namespace')}
    db = {u for u in sb.usings if u.startswith('using namespace')}
    if da != db:
        return True
    for x, y in ((sa, sb), (sb, sa)):
        for u in x.usings - y.usings:
            if not u.startswith('using namespace') and u.split()[-1] in y.idents:
                return True
    # a name one file defines that a header only the other includes declares
    for x, y in ((a, b), (b, a)):
        for n in x.scan.defined:
            hs = y.header_users.get(n)
            if hs and not hs <= x.headers:
                return True
    return False


def program_clash(a, b):
    """Whether the test files a and b (FileInfo) may not share a program:
    names of external linkage in common, or a header included by both that
    defines something not inline (twice defined in one program)."""
    return bool(a.scan.external & b.scan.external) or bool(a.odr_headers & b.odr_headers)


def group(files, batch, programs, project=None):
    """(program, batch, file) for every file."""
    info = (project or Project()).prepare(files)
    progs = []    # [members]
    result = {}
    for f in files:
        if programs:
            p = None
            if not info[f].scan.own_program:
                for i, members in enumerate(progs):
                    if not any(program_clash(info[f], info[m]) or info[m].scan.own_program for m in members):
                        p = i
                        break
            if p is None:
                progs.append([])
                p = len(progs) - 1
            progs[p].append(f)
        else:
            p = 0
        result[f] = p
    # Batches: the files that clash with the most others placed first, each
    # in the first batch that has room and no file it clashes with.
    clashes = {f: sum(1 for g in files if g != f and result[g] == result[f] and unity_clash(info[f], info[g]))
               for f in files}
    batches = {}  # program -> [[members]]
    where = {}
    for f in sorted(files, key=lambda f: -clashes[f]):
        p = result[f]
        bs = batches.setdefault(p, [])
        b = None
        for i, members in enumerate(bs):
            if len(members) < batch and not any(unity_clash(info[f], info[m]) for m in members):
                b = i
                break
        if b is None:
            bs.append([])
            b = len(bs) - 1
        bs[b].append(f)
        where[f] = b
    return [(result[f], where[f], f) for f in files]


def problems(given, programs, project=None):
    """What no longer holds of a grouping: given is [(program, batch, file)]."""
    info = (project or Project()).prepare([f for _, _, f in given])
    found = []
    for x in range(len(given)):
        for y in range(x + 1, len(given)):
            px, bx, fx = given[x]
            py, by, fy = given[y]
            a, b = info[fx], info[fy]
            if programs and px == py:
                if program_clash(a, b):
                    found.append('%s and %s define %s' % (fx, fy, ', '.join(sorted(a.scan.external & b.scan.external))))
                if a.scan.own_program or b.scan.own_program:
                    found.append('%s or %s sets up a test environment or defines a global function' % (fx, fy))
            if px == py and bx == by and unity_clash(a, b):
                found.append('%s and %s share names' % (fx, fy))
    return found


def write_depfile(path, target, project, files):
    """A make rule: target depends on the project headers the files include."""
    headers = set()
    for f in files:
        headers |= project.headers(f)
    def quoted(p):
        return p.replace(' ', '\\ ').replace('#', '\\#').replace('$', '$$')
    with open(path, 'w') as out:
        out.write(quoted(os.path.abspath(target)) + ':')
        for h in sorted(headers):
            out.write(' \\\n  ' + quoted(h))
        out.write('\n')


def main(argv):
    mode = argv[1] if len(argv) > 1 else None
    parser = argparse.ArgumentParser(prog='kiv-groups.py ' + str(mode), add_help=False)
    parser.add_argument('--programs', action='store_true')
    if mode == 'group':
        parser.add_argument('--batch', type=int, default=8)
        parser.add_argument('files', nargs='*')
    elif mode == 'check':
        parser.add_argument('--stamp')
        parser.add_argument('--regroup')
        parser.add_argument('--depfile')
        parser.add_argument('lines', nargs='*')
    else:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        args = parser.parse_intermixed_args(argv[2:])
    except SystemExit:
        print(__doc__, file=sys.stderr)
        return 2
    args.mode = mode
    if args.mode == 'group':
        for p, b, f in group(args.files, args.batch, args.programs):
            print(p, b, f)
        return 0
    if args.mode == 'check':
        given = [tuple(a.split(':', 2)) for a in args.lines]
        project = Project()
        found = problems(given, args.programs, project)
        if args.depfile:
            write_depfile(args.depfile, args.stamp or args.depfile, project, [f for _, _, f in given])
        if found:
            for p in found:
                print('kiv-groups: ' + p + ': regrouping at the next build', file=sys.stderr)
            if args.regroup:
                with open(args.regroup, 'a'):
                    os.utime(args.regroup)
            return 1
        if args.stamp:
            with open(args.stamp, 'w'):
                pass
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
