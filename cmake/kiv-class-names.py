#!/usr/bin/python3
"""Finds classes of one qualified name defined in two places of the project.

  kiv-class-names.py [<source folder>]

Two classes of one name break the one-definition rule without any compile
or link error once a program loads the libraries (or links the files) that
define them: the dynamic linker binds every library's calls of an inline
member (a constructor, a destructor) to whichever library it finds first,
so one class's objects run the other's code. A class keeps one qualified
name in the whole project, whether or not the places that define it are
ever loaded together.

Each class, struct or union definition is named by its namespaces and the
classes around it. Seen too: an unnamed class that a typedef names
(typedef struct {...} Name;), a class defined in a declaration of variables
(static const struct Name {...} table[] = ...), a name after export macros
(class KIV_EXPORT Name, class DECLARE_API(x) Name, KIV_EXPORT class Name)
and an explicit specialisation, named with its arguments as written
(template <> struct std::hash<X> is std::hash<X>). Left out: classes in an
anonymous namespace or inside a function (neither can clash), partial
specialisations (their arguments name the template's parameters, which two
places may spell apart), and unnamed classes.

Not seen: what the preprocessor makes. A class that a macro expands to (a
DECLARE_...(Name) that defines one, a name pasted with ##) is not in the
text read here. The branches of an #if are all read, so one class defined
in two branches never compiled together counts twice. Nor is a name seen
after an export macro of small letters (class kiv_export Name): that reads
as a variable of a class type, as struct stat st {}; is. A definition is a
place (file and line); a header included many times is one place.

Prints each name with its places and exits with 1 when some name has more
than one; with 0 and a line of totals otherwise.
"""
import importlib.util
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location('kiv_groups', os.path.join(HERE, 'kiv-groups.py'))
_groups = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_groups)

SOURCE_SUFFIXES = ('.h', '.hh', '.hpp', '.hxx', '.c', '.cc', '.cpp', '.cxx', '.inl', '.ipp')
CLASS_KEYS = ('class', 'struct', 'union')
IDENT = re.compile(r'[A-Za-z_]\w*$')
MACRO = re.compile(r'[A-Z][A-Z0-9_]*$')
# Labels that end a statement head inside a class: "public:", Qt's "signals:".
LABELS = {'public', 'protected', 'private', 'signals', 'slots', 'Q_SIGNALS', 'Q_SLOTS'}


def tokens_with_lines(text):
    """The tokens of a file's code (comments, literals and preprocessor lines
    left out) with the line each starts on."""
    body, _ = _groups.strip(text)
    out = []
    line = 1
    pos = 0
    for m in _groups.TOKEN.finditer(body):
        line += body.count('\n', pos, m.start())
        pos = m.start()
        out.append((m.group(0), line))
    return out


def template_arguments(toks):
    """The arguments of a specialisation as one spelling: tokens joined with a
    space only between two words, a leading '::' of a name dropped."""
    out = ''
    prev = '<'
    for t in toks:
        if t == '::' and prev in ('<', ','):
            continue
        if out and re.match(r'\w', t) and re.match(r'\w', out[-1]):
            out += ' '
        out += t
        prev = t
    return out


def class_head(toks):
    """For the tokens of a statement head before '{': the class's name (a list
    of its parts, 'A::B' giving ['A', 'B']; an explicit specialisation keeps
    its arguments, 'std::hash<X>' giving ['std', 'hash<X>']), whether it is a
    partial specialisation and whether the head is a typedef, when the '{'
    opens a class definition; None otherwise."""
    explicit = any(toks[i:i + 3] == ['template', '<', '>'] for i in range(len(toks)))
    typedef = 'typedef' in toks
    toks = _groups.normalize(toks)
    # Before the class key: labels, macro calls without a semicolon
    # (Q_OBJECT, Q_DECLARE_...(x)), export macros and declaration specifiers
    # (typedef, static, const, ...).
    k = 0
    while k < len(toks) and toks[k] not in CLASS_KEYS:
        t = toks[k]
        if t in LABELS and k + 1 < len(toks) and toks[k + 1] == ':':
            k += 2
        elif t in LABELS and k + 2 < len(toks) and toks[k + 1] in LABELS and toks[k + 2] == ':':
            k += 3
        elif IDENT.match(t) and t != 'enum' and k + 1 < len(toks) and toks[k + 1] == '(':
            k = _groups.skip_forward(toks, k + 1, '(', ')')
        elif IDENT.match(t) and t != 'enum':
            k += 1
        else:
            return None
    if k == len(toks):
        return None
    k += 1
    # Export macros stand between the key and the name: a word in capitals
    # followed by another word (KIV_EXPORT), or a word with brackets
    # (DECLARE_API(x)). A word of small letters there is taken for the name:
    # struct stat st {}; defines no class.
    while k + 1 < len(toks) and IDENT.match(toks[k]) and toks[k] != 'final':
        if toks[k + 1] == '(':
            k = _groups.skip_forward(toks, k + 1, '(', ')')
        elif MACRO.match(toks[k]) and IDENT.match(toks[k + 1]) and toks[k + 1] != 'final':
            k += 1
        else:
            break
    name = []
    if k < len(toks) and toks[k] == '::':
        k += 1
    while k < len(toks) and IDENT.match(toks[k]):
        name.append(toks[k])
        k += 1
        if k < len(toks) and toks[k] == '<':
            # a template's arguments: an explicit specialisation is a class of
            # its own, named with them; a partial one is left out; A<T>::B is
            # a member of a template, defined out of its class
            end = _groups.skip_forward(toks, k, '<', '>')
            if explicit:
                name[-1] += '<' + template_arguments(toks[k + 1:end - 1]) + '>'
            k = end
            if k < len(toks) and toks[k] == '::':
                k += 1
                continue
            if not explicit:
                return name, True, typedef
            break
        if k < len(toks) and toks[k] == '::':
            k += 1
        else:
            break
    if not name:
        return [], False, typedef
    if k < len(toks) and toks[k] == 'final':
        k += 1
    if k == len(toks) or toks[k] == ':':
        return name, False, typedef
    return None  # a function returning a class, a variable of one


def definitions(text):
    """The classes a file's text defines: (qualified name, line) pairs."""
    toks = tokens_with_lines(text)
    found = []
    # Scopes: ('ns', [names]), ('anon',), ('ext',), ('class', [names]),
    # ('class-other', []), ('typedef', [outer names]) for an unnamed class
    # that a typedef names after its '}', ('skip',)
    stack = []
    head = []
    typedef_name = None  # outer names, while the declarator of such a typedef is awaited

    def local():
        return any(s[0] in ('anon', 'skip') for s in stack)

    def outer():
        return [n for s in stack if s[0] in ('ns', 'class') for n in s[1]]

    for t, line in toks:
        if typedef_name is not None:
            # typedef struct { ... } Name, *PName;  the first plain declarator
            # names the class
            if IDENT.match(t):
                found.append(('::'.join(typedef_name + [t]), line))
            typedef_name = None
        if t == '{':
            if stack and stack[-1][0] == 'skip':
                stack.append(('skip',))
                continue
            words = [w for w, _ in head]
            norm = _groups.normalize(words)
            if norm[:1] == ['namespace'] or norm[:2] == ['inline', 'namespace']:
                names = [w for w in norm if IDENT.match(w) and w not in ('namespace', 'inline')]
                stack.append(('ns', names) if names else ('anon',))
            elif norm[:1] == ['extern'] and len(norm) <= 2:
                stack.append(('ext',))
            else:
                got = class_head(words)
                if got is None:
                    stack.append(('skip',))
                else:
                    name, special, typedef = got
                    if name and not special and not local():
                        # an out-of-line nested class (class A::B {) names its outer class itself
                        last = name[-1].split('<')[0]
                        at = next((i for i, w in enumerate(words) if w == last), None)
                        found.append(('::'.join(outer() + name), head[at][1] if at is not None else line))
                    if name and not special:
                        stack.append(('class', name))
                    elif not name and typedef and not local():
                        stack.append(('typedef', outer()))
                    else:
                        stack.append(('class-other', []))
            head = []
        elif t == '}':
            if stack:
                closed = stack.pop()
                if closed[0] == 'typedef':
                    typedef_name = closed[1]
            head = []
        elif stack and stack[-1][0] == 'skip':
            continue
        elif t == ';':
            head = []
        elif t == ':' and head and head[-1][0] in LABELS and stack and \
                stack[-1][0] in ('class', 'class-other', 'typedef'):
            head = []
        else:
            head.append((t, line))
    return found


def project_files(root):
    """The project's C and C++ files below root, as paths relative to it:
    git's list where root is a checkout, else every such file outside build
    folders (those holding a CMakeCache.txt) and hidden ones."""
    try:
        out = subprocess.run(['git', '-C', root, 'ls-files', '-z', '--cached', '--others', '--exclude-standard'],
                             capture_output=True, check=True).stdout.decode('utf-8', 'replace')
        files = [f for f in out.split('\0') if f.endswith(SOURCE_SUFFIXES)]
        if files:
            return sorted(f for f in files if os.path.isfile(os.path.join(root, f)))
    except (OSError, subprocess.CalledProcessError):
        pass
    files = []
    for d, dirs, names in os.walk(root):
        dirs[:] = [x for x in dirs if not x.startswith('.')
                   and not os.path.exists(os.path.join(d, x, 'CMakeCache.txt'))]
        files += [os.path.relpath(os.path.join(d, n), root) for n in names if n.endswith(SOURCE_SUFFIXES)]
    return sorted(files)


def clashes(root, files):
    """Qualified names defined in more than one place: name -> [(file, line)]."""
    places = {}
    for f in files:
        with open(os.path.join(root, f), encoding='utf-8', errors='replace') as fh:
            text = fh.read()
        for name, line in definitions(text):
            places.setdefault(name, []).append((f, line))
    return {n: p for n, p in places.items() if len(set(p)) > 1}, len(places), len(files)


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(HERE, '..'))
    found, names, nfiles = clashes(root, project_files(root))
    for name in sorted(found):
        print('%s is defined in %d places:' % (name, len(found[name])))
        for f, line in found[name]:
            print('  %s:%d' % (f, line))
    if found:
        print('%d class names defined more than once (of %d in %d files)' % (len(found), names, nfiles))
        return 1
    print('%d classes in %d files, each name defined once' % (names, nfiles))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
