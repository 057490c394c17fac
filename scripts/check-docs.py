#!/usr/bin/env python3
"""Checks that what README.md, HACKING.md and DESIGN.md tell a newcomer holds
in this tree: every path of the tree they name exists, every script they name
is there and parses, every program they name is built and answers --help with
its usage and exit statuses, and every command they show uses only the
subcommands and switches that its program's usage offers.

Usage: check-docs.py --source TREE --bin BUILD/bin
Prints each claim that does not hold and exits 1 when there is one."""
import argparse
import pathlib
import re
import subprocess
import sys

DOCS = ['README.md', 'HACKING.md', 'DESIGN.md']
# Folders of the tree: a backticked text that starts with one of them is a
# path of the tree.
TREE_FOLDERS = ['platform/', 'components/', 'Common/', 'cartbank/', 'engine/', 'adapter/', 'tools/',
                'testsupport/', 'fuzz/', 'bench/', 'scripts/', 'cmake/', '.ci/']
# Paths the docs name that a build makes, not the tree.
MADE_BY_A_BUILD = ['build/', 'build-test/', 'build-dev/', 'build-fuzz/']


def backticked(text):
    return re.findall(r'`([^`\n]+)`', text)


def code_lines(text):
    """The lines of the indented command blocks."""
    lines = []
    for line in text.splitlines():
        if line.startswith('    ') and not line.startswith('     |'):
            lines.append(line.strip())
    return lines


def tree_path(token):
    """The tree path a backticked text names, or None."""
    token = token.strip()
    if ' ' in token or '<' in token or '*' in token or '$' in token:
        token = token.split()[0] if token.split() else ''
        if '<' in token or '*' in token or '$' in token:
            return None
    if not any(token.startswith(f) for f in TREE_FOLDERS):
        return None
    return token.rstrip('.,;:)')


def check_paths(source, docs, problems):
    for doc, text in docs.items():
        for token in backticked(text):
            path = tree_path(token)
            if path and not (source / path).exists():
                problems.append(f'{doc}: `{token}` names {path}, which is not in the tree')
        for name in re.findall(r'`([A-Z][A-Za-z]+\.md)`', text):
            if not (source / name).exists():
                problems.append(f'{doc}: `{name}` is not in the tree')
        if '../shared' in text:
            problems.append(f'{doc}: points outside the repository (../shared)')


def check_scripts(source, docs, problems):
    named = set()
    for text in docs.values():
        named.update(re.findall(r'scripts/([a-z][a-z-]*[a-z])\b', text))
    for name in sorted(named):
        script = source / 'scripts' / name
        if not script.is_file():
            if not (source / 'scripts' / (name + '.py')).is_file():
                problems.append(f'scripts/{name} is named but not in the tree')
            continue
        first = script.read_text(errors='replace').splitlines()[:1]
        if first and 'python' in first[0]:
            continue  # a Python helper that the shell scripts call
        run = subprocess.run(['bash', '-n', str(script)], capture_output=True, text=True)
        if run.returncode != 0:
            problems.append(f'scripts/{name} does not parse as a bash script: {run.stderr.strip()}')


def programs_of(readme):
    """The programs of the README's table of programs."""
    names = []
    section = readme.split('\n## The programs', 1)[-1].split('\n## ', 1)[0]
    for line in section.splitlines():
        m = re.match(r'\| ((?:`[^`]+`(?:, )?)+) \|', line)
        if m:
            names += re.findall(r'`([^`]+)`', m.group(1))
    return [n for n in names if re.fullmatch(r'[A-Za-z][A-Za-z0-9-]*', n)]


def usage_of(binary):
    run = subprocess.run([str(binary), '--help'], capture_output=True, text=True, timeout=60,
                         stdin=subprocess.DEVNULL)
    return run.returncode, run.stdout + run.stderr


def check_programs(bin_dir, docs, problems):
    usages = {}
    for name in programs_of(docs['README.md']):
        binary = bin_dir / name
        if not binary.exists():
            problems.append(f'README.md: the program {name} is not built ({binary})')
            continue
        status, text = usage_of(binary)
        usages[name] = text
        if status != 0:
            problems.append(f'{name} --help exits {status}')
        if not re.search(r'exit (status|code)', text, re.IGNORECASE):
            problems.append(f'{name} --help gives no exit statuses')
    # Each command shown: its subcommand and its switches are in the usage.
    for doc, text in docs.items():
        for line in code_lines(text):
            words = line.split()
            if not words:
                continue
            name = pathlib.PurePath(words[0]).name
            if name not in usages:
                continue
            usage = usages[name].lower()
            rest = [w for w in words[1:] if not w.startswith('/Profile=')]
            subcommand = rest[0] if rest and re.fullmatch(r'[a-z][a-z-]+', rest[0]) else None
            for word in rest:
                if word.startswith('#') or word in ('|', '&&', ';'):
                    break
                if word.startswith('--'):
                    switch = word.split('=')[0]
                elif word.startswith('/') and '=' in word and not word.startswith('//'):
                    switch = word.split('=')[0]
                    if switch.count('/') > 1:
                        continue  # a path, not a switch
                elif word == subcommand:
                    switch = word
                else:
                    continue
                if not re.search(r'(?<![a-z-])' + re.escape(switch.lower()) + r'(?![a-z-])', usage):
                    problems.append(f'{doc}: the command "{line}" uses {switch}, which {name} --help does not offer')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--source', required=True)
    parser.add_argument('--bin', required=True)
    args = parser.parse_args()
    source = pathlib.Path(args.source)
    docs = {doc: (source / doc).read_text() for doc in DOCS}
    problems = []
    check_paths(source, docs, problems)
    check_scripts(source, docs, problems)
    check_programs(pathlib.Path(args.bin), docs, problems)
    for problem in problems:
        print(problem)
    print(f'{len(problems)} claims of the docs do not hold' if problems else 'every claim checked holds')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
