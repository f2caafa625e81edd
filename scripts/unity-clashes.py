#!/usr/bin/env python3
"""Lists file-local names that two sources of one target define in the same scope.

In a unity build the sources of a target are compiled together, so helpers in anonymous
namespaces, file-level statics and macros of one file meet those of the others. Run after
configuring a build folder (the unity sources are written then); needs Universal Ctags.

    ./scripts/unity-clashes.py build-test
"""
import collections
import glob
import json
import os
import re
import subprocess
import sys

GTEST_MACROS = {'TEST', 'TEST_F', 'TEST_P'}  # ctags reads these as functions


def unity_targets(build):
    """Target -> the sources its unity files include (paths below the repository root)."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    targets = collections.defaultdict(set)
    for unity in glob.glob(os.path.join(build, 'unity', '*', 'unity_*.cpp')):
        target = os.path.basename(os.path.dirname(unity))
        with open(unity) as f:
            for line in f:
                m = re.match(r'#include "(.*\.cpp)"', line)
                # moc's output, also included there, lives in the build folder
                if m and os.path.exists(os.path.join(root, m.group(1))):
                    targets[target].add(os.path.join(root, m.group(1)))
    return targets


def local_names(path):
    """Qualified name -> what it is, for the file-local names of one source."""
    out = subprocess.run(['ctags', '--output-format=json', '--language-force=c++',
                          '--fields=+{scope}{scopeKind}{kind}{signature}',
                          '--fields-c++=+{properties}', '-f', '-', path],
                         capture_output=True, text=True, check=True).stdout
    names = {}
    for line in out.splitlines():
        tag = json.loads(line)
        name, kind, scope = tag['name'], tag.get('kind'), tag.get('scope', '')
        if name.startswith('__anon') or name in GTEST_MACROS:
            continue
        what = kind + tag.get('signature', '')
        if kind == 'macro':
            names[name] = what
        elif scope.split('::')[-1].startswith('__anon') and tag.get('scopeKind') == 'namespace':
            outer = '::'.join(p for p in scope.split('::') if not p.startswith('__anon'))
            names[outer + '::' + name] = what
        elif ('static' in tag.get('properties', '') and kind in ('function', 'variable')
              and tag.get('scopeKind') in (None, 'namespace')):
            names[scope + '::' + name] = 'static ' + what
    return names


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else 'build-test'
    clashes = 0
    for target, sources in sorted(unity_targets(build).items()):
        owners = collections.defaultdict(list)
        for source in sorted(sources):
            for name, what in local_names(source).items():
                owners[name].append((source, what))
        for name, where in sorted(owners.items()):
            if len(where) > 1:
                clashes += 1
                print(f'{target}: {name}')
                for source, what in where:
                    print(f'    {source}: {what}')
    print(f'{clashes} clashing names', file=sys.stderr)
    return 1 if clashes else 0


if __name__ == '__main__':
    sys.exit(main())
