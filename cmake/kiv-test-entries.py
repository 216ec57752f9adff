#!/usr/bin/python3
"""Checks the CTest entries of a build folder against the GoogleTest programs
they run: every test file is an entry of its own (no two entries name one
file), and every test of a program is run by exactly one entry of it (none
left out, none run twice).

  kiv-test-entries.py <build folder>

Each program is asked for its tests (--gtest_list_tests), as a whole and
once for each of its entries' files. Entries that run no GoogleTest program
(scripts, fuzz smoke runs) are left aside. Exits 1 naming each fault.
"""
import collections
import concurrent.futures
import json
import os
import subprocess
import sys

FLAG = '--kiv_test_file='


def listed(command, cwd):
    """The tests a GoogleTest command runs ('Suite.Name'), or None when it
    cannot list them."""
    try:
        r = subprocess.run(command + ['--gtest_list_tests'], cwd=cwd, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, text=True, timeout=120)
    except (OSError, subprocess.TimeoutExpired) as e:
        return None, str(e)
    if r.returncode != 0:
        return None, (r.stderr or r.stdout).strip()[-500:]
    tests, suite = [], None
    for line in r.stdout.splitlines():
        if not line.strip():
            continue
        if not line.startswith(' '):
            suite = line.split('  #')[0].strip()
        elif suite is not None:
            tests.append(suite + line.split('  #')[0].strip())
    return tests, ''


def is_gtest(command):
    exe = command[0]
    name = os.path.basename(exe)
    return os.path.isabs(exe) and not name.startswith(('python', 'bash', 'sh', 'env')) and not name.startswith('fuzz_')


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(argv[1])
    r = subprocess.run(['ctest', '--show-only=json-v1'], cwd=build, stdout=subprocess.PIPE, text=True, check=True)
    entries = collections.defaultdict(list)   # program -> [(entry name, file or None, command, cwd)]
    for t in json.loads(r.stdout).get('tests', []):
        command = t.get('command') or []
        if not command or not is_gtest(command):
            continue
        props = {p['name']: p['value'] for p in t.get('properties', [])}
        files = [a[len(FLAG):] for a in command[1:] if a.startswith(FLAG)]
        entries[command[0]].append((t['name'], files[0] if files else None, command,
                                    props.get('WORKING_DIRECTORY', build)))

    faults = []
    by_file = collections.defaultdict(list)
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        for program, es in entries.items():
            jobs[(program, None)] = pool.submit(listed, [program], es[0][3])
            for name, f, command, cwd in es:
                if f is not None:
                    by_file[f].append(name)
                    jobs[(program, name)] = pool.submit(listed, command, cwd)
        results = {k: v.result() for k, v in jobs.items()}

    for f, names in sorted(by_file.items()):
        if len(names) > 1:
            faults.append('%s is the file of %d entries: %s' % (f, len(names), ', '.join(names)))
        if not os.path.isfile(f):
            faults.append('%s (of %s) is no file' % (f, names[0]))
    for program, es in sorted(entries.items()):
        everything, why = results[(program, None)]
        if everything is None:
            faults.append('%s lists no tests: %s' % (program, why))
            continue
        whole = [name for name, f, _, _ in es if f is None]
        if whole and len(es) > 1:
            faults.append('%s runs every test of %s, which other entries run too' % (', '.join(whole), program))
            continue
        if whole:
            continue
        runs = collections.defaultdict(list)
        for name, f, _, _ in es:
            tests, why = results[(program, name)]
            if tests is None:
                faults.append('%s lists no tests: %s' % (name, why))
                continue
            for t in tests:
                runs[t].append(name)
        for t in everything:
            if not runs.get(t):
                faults.append('%s of %s is run by no entry' % (t, program))
            elif len(runs[t]) > 1:
                faults.append('%s of %s is run by %s' % (t, program, ', '.join(runs[t])))
    for f in faults:
        print('kiv-test-entries: ' + f, file=sys.stderr)
    count = sum(len(es) for es in entries.values())
    print('%d entries of %d GoogleTest programs checked, %d faults' % (count, len(entries), len(faults)))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
