#!/usr/bin/python3
"""Groups the source files of one target for batched (unity) compilation and,
for test files, into as few programs as can safely hold them.

  kiv-groups.py group [--batch N] [--programs] <file>...
      prints one line per file: <program> <batch> <file>
  kiv-groups.py check --stamp <file> [--regroup <file>] --batch N [--programs] <program>:<batch>:<file>...
      verifies that a grouping made earlier still holds for the files as they
      are now; if not, touches --regroup (so that the next build configures
      again) and fails. On success touches --stamp.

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
import os
import re
import sys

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
            i = n if k < 0 else k + 2
            out.append(' ')
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            m = re.match(r'R"([^(\s]*)\(', text[i - 1:i + 20]) if i > 0 and text[i - 1] == 'R' else None
            if m:
                end = text.find(')' + m.group(1) + '"', i)
                i = n if end < 0 else end + len(m.group(1)) + 2
            else:
                j = i + 1
                while j < n and text[j] != c:
                    j += 2 if text[j] == '\\' else 1
                i = j + 1
            out.append(' 0 ')
        else:
            out.append(c)
            i += 1
    return ''.join(out), pp


def scan(path):
    """(names defined at file scope, of them those of external linkage,
    every identifier, whether it registers a global test environment)."""
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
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

    def skip_forward(toks, k, open_, close):
        # from an opening bracket at k to the token after its closing one.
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
        # without template heads and attributes
        out = []
        k = 0
        while k < len(toks):
            if toks[k] == 'template' and k + 1 < len(toks) and toks[k + 1] == '<':
                k = skip_forward(toks, k + 1, '<', '>')
                continue
            if toks[k] == '[' and k + 1 < len(toks) and toks[k + 1] == '[':
                k = skip_forward(toks, k, '[', ']')
                continue
            out.append(toks[k])
            k += 1
        return out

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
            declare(name_before(toks, len(toks)), False)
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
    uses_qt_keywords = bool(idents & QT_KEYWORDS) and not includes_qt(path)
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
    _noninline[os.path.abspath(path)] = bool(noninline)
    return defined, external, idents, env, alone, includes_qt(path), uses_qt_keywords, frozenset(usings)


QT_KEYWORDS = {'slots', 'signals', 'emit', 'foreach', 'forever'}
_closure = {}
_noninline = {}
_headers = {}
_header_idents = {}


def project_headers(path):
    """The project's headers the file includes, directly or through others."""
    path = os.path.abspath(path)
    if path in _headers:
        return _headers[path]
    _headers[path] = set()
    try:
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
    except OSError:
        return set()
    found = set()
    for m in re.finditer(r'^\s*#\s*include\s*"([^"]+)"', text, re.M):
        name = m.group(1)
        d = os.path.dirname(path)
        while True:
            cand = os.path.join(d, name)
            if os.path.isfile(cand):
                cand = os.path.abspath(cand)
                found.add(cand)
                found |= project_headers(cand)
                break
            up = os.path.dirname(d)
            if up == d:
                break
            d = up
    _headers[path] = found
    return found


def header_idents(path):
    if path not in _header_idents:
        with open(path, encoding='utf-8', errors='replace') as f:
            body, pp = strip(f.read())
        ids = set(TOKEN.findall(body))
        for line in pp:
            ids.update(re.findall(r'[A-Za-z_]\w*', line))
        _header_idents[path] = ids
    return _header_idents[path]


def headers_naming(path, names):
    """For each of the names, the project headers of the file that use it."""
    out = {}
    for h in project_headers(path):
        ids = header_idents(h)
        for n in names & ids:
            out.setdefault(n, set()).add(h)
    return out


def includes_qt(path):
    """Whether the file includes a Qt header, itself or through the
    project's headers."""
    path = os.path.abspath(path)
    if path in _closure:
        return _closure[path]
    _closure[path] = False
    try:
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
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
        d = os.path.dirname(path)
        while True:
            cand = os.path.join(d, name)
            if os.path.isfile(cand):
                if includes_qt(cand):
                    found = True
                break
            up = os.path.dirname(d)
            if up == d:
                break
            d = up
        if found:
            break
    _closure[path] = found
    return found


def unity_clash(a, b):
    if (a[4] or b[4] or bool(a[0] & b[2]) or bool(b[0] & a[2])
            or (a[5] and b[6]) or (b[5] and a[6])):
        return True
    da = {u for u in a[7] if u.startswith('using namespace')}
    db = {u for u in b[7] if u.startswith('using namespace')}
    if da != db:
        return True
    for x, y in ((a, b), (b, a)):
        for u in x[7] - y[7]:
            if not u.startswith('using namespace') and u.split()[-1] in y[2]:
                return True
    # a name one file defines that a header only the other includes declares
    for x, y in ((a, b), (b, a)):
        for n in x[0]:
            hs = y[8].get(n)
            if hs and not hs <= x[9]:
                return True
    return False


def prepare(files):
    """scan() of every file, with the project headers each includes and,
    for every name some file defines, the headers of each file using it."""
    info = {f: list(scan(f)) for f in files}
    names = set()
    for v in info.values():
        names |= v[0]
    for f, v in info.items():
        v.append(headers_naming(f, names))
        v.append(project_headers(f))
        odr = set()
        for h in v[9]:
            if h not in _noninline:
                scan(h)
            if _noninline[h]:
                odr.add(h)
        v.append(odr)
    return info


def program_clash(a, b):
    # names of external linkage in common, or a header included by both
    # that defines something not inline (twice defined in one program)
    return bool(a[1] & b[1]) or bool(a[10] & b[10])


def group(files, batch, programs):
    info = prepare(files)
    progs = []    # [members]
    result = {}
    for f in files:
        if programs:
            p = None
            if not info[f][3]:
                for i, members in enumerate(progs):
                    if not any(program_clash(info[f], info[m]) or info[m][3] for m in members):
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


def main(argv):
    mode = argv[1]
    batch, programs, stamp, regroup = 8, False, None, None
    args = argv[2:]
    rest = []
    i = 0
    while i < len(args):
        if args[i] == '--batch':
            batch = int(args[i + 1]); i += 2
        elif args[i] == '--programs':
            programs = True; i += 1
        elif args[i] == '--stamp':
            stamp = args[i + 1]; i += 2
        elif args[i] == '--regroup':
            regroup = args[i + 1]; i += 2
        else:
            rest.append(args[i]); i += 1
    if mode == 'group':
        for p, b, f in group(rest, batch, programs):
            print(p, b, f)
        return 0
    if mode == 'check':
        given = [a.split(':', 2) for a in rest]
        files = [f for _, _, f in given]
        info = prepare(files)
        problems = []
        for x in range(len(given)):
            for y in range(x + 1, len(given)):
                px, bx, fx = given[x]
                py, by, fy = given[y]
                if programs and px == py:
                    if program_clash(info[fx], info[fy]):
                        problems.append('%s and %s define %s' % (fx, fy, ', '.join(sorted(info[fx][1] & info[fy][1]))))
                    if info[fx][3] or info[fy][3]:
                        problems.append('%s or %s sets up a test environment or defines a global function' % (fx, fy))
                if px == py and bx == by and unity_clash(info[fx], info[fy]):
                    problems.append('%s and %s share names' % (fx, fy))
        if problems:
            for p in problems:
                print('kiv-groups: ' + p + ': regrouping at the next build', file=sys.stderr)
            if regroup:
                with open(regroup, 'a'):
                    os.utime(regroup)
            return 1
        if stamp:
            with open(stamp, 'w'):
                pass
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
