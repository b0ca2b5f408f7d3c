#!/usr/bin/env bash
# Checks that the man pages and the bash completion cover every command and option that
# oktu-cli and oktu-module-sim print in their help, and that the completion offers files,
# ports and rates where they belong.
# Usage: check_cli_docs.sh OKTU_CLI OKTU_MODULE_SIM SOURCE_DIR
set -euo pipefail
cli=$(realpath "$1")
sim=$(realpath "$2")
source_dir=$(realpath "$3")
man_cli=$source_dir/packaging/man/oktu-cli.1
man_sim=$source_dir/packaging/man/oktu-module-sim.1

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# shellcheck source=/dev/null
source "$source_dir/packaging/oktu-cli.bash"
# The completion's answer for a command line whose last word is being typed, one a line.
complete_line() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _oktu_cli 2>/dev/null
  if [ ${#COMPREPLY[@]} -gt 0 ]; then
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
  fi
}
sorted() { tr ' ' '\n' | grep -v '^$' | LC_ALL=C sort; }
# The option names in a help text: "-o, --output <OUT.bin>" gives -o and --output.
help_options() {
  grep -E '^ +-' | sed -E 's/^ +//; s/  .*//; s/ <[^>]*>//g; s/, /\n/g' | LC_ALL=C sort
}
# A name as a pattern of its roff form, where every - is written \-.
roff() { echo "${1//-/\\\\-}"; }
# Lines as one line, for messages.
words() { tr '\n' ' ' <<<"$1"; }
# Whether a man page has an entry line (.B, .BI, .BR) naming the option.
has_entry() {
  grep -qE "^\.B[IR]? (.*[ \"])?$(roff "$2")( |\"|$)" "$1"
}

commands=$("$cli" --help | sed -nE 's/^  oktu-cli ([a-z-]+).*/\1/p' | LC_ALL=C sort -u)
[ -n "$commands" ] || fail "no commands in oktu-cli --help"
offered=$(complete_line oktu-cli "")
[ "$offered" = "$commands" ] || fail "completion offers commands '$(words "$offered")', not '$(words "$commands")'"

for command in $commands; do
  grep -qE "^\.SS \"?$(roff "$command")( |\"|$)" "$man_cli" ||
    fail "oktu-cli.1 has no section for $command"
  grep -qE "^\.B $(roff "$command")$" "$man_cli" || fail "oktu-cli.1 has no synopsis for $command"
  options=$("$cli" "$command" --help | help_options)
  offered=$(complete_line oktu-cli "$command" -)
  [ "$offered" = "$options" ] ||
    fail "completion of '$command -' offers '$(words "$offered")', not '$(words "$options")'"
  for option in $options; do
    has_entry "$man_cli" "$option" || fail "oktu-cli.1 does not describe $option"
  done
done

for option in $("$sim" --help | help_options); do
  has_entry "$man_sim" "$option" || fail "oktu-module-sim.1 does not describe $option"
done

# Values: the rates that oktu-cli names, the ports, the files.
rates=$("$cli" program --help | sed -nE 's/.*The rate: ([0-9, ]+);.*/\1/p' | tr -d ',' | sorted)
[ -n "$rates" ] || fail "no rates in oktu-cli program --help"
for line in "oktu-cli program x.bin --baud" "oktu-cli read x.bin --port p --baud ="; do
  # shellcheck disable=SC2086
  offered=$(complete_line $line "")
  [ "$offered" = "$rates" ] || fail "completion of '$line' offers '$(words "$offered")'"
done

export OKTU_EXTRA_PORTS=/tmp/oktu-extra-a::/tmp/oktu-extra-b
ports=$(complete_line oktu-cli verify x.bin --port "")
for extra in /tmp/oktu-extra-a /tmp/oktu-extra-b; do
  grep -qxF "$extra" <<<"$ports" || fail "completion of --port does not offer $extra"
done
while read -r port; do
  case $port in
  /tmp/oktu-extra-a | /tmp/oktu-extra-b) ;;
  /dev/tty | /dev/tty[0-9]*[!0-9]* | /dev/tty*[!0-9]*) [ -e "$port" ] || fail "offered port $port does not exist" ;;
  *) fail "completion of --port offers $port" ;;
  esac
done <<<"$ports"
[ "$(complete_line oktu-cli verify x.bin --port = /tmp/oktu-extra-)" = "$(printf '/tmp/oktu-extra-a\n/tmp/oktu-extra-b')" ] ||
  fail "completion of --port=/tmp/oktu-extra- does not offer the extra ports"
unset OKTU_EXTRA_PORTS

files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
cd "$files"
touch "engine sound.wav" "engine.bin" "other.bin"
mkdir "engines"
expect() {
  local want=$1
  shift
  local got
  got=$(complete_line "$@")
  [ "$got" = "$want" ] || fail "completion of '$*' offers '$(words "$got")', not '$(words "$want")'"
}
expect "$(printf 'engine sound.wav\nengine.bin\nengines')" oktu-cli build --sound eng
expect "$(printf 'engine sound.wav\nengine.bin\nengines')" oktu-cli build --tracks 1,2 -o eng
expect "$(printf 'engine sound.wav\nengine.bin\nengines')" oktu-cli build --output = eng
expect "$(printf 'engine sound.wav\nengine.bin\nengines')" oktu-cli --quiet info eng
expect "" oktu-cli info engine.bin eng # the one file is given
expect "" oktu-cli ports eng           # no file at all
expect "" oktu-cli build --tracks ""   # times, not files
expect "" oktu-cli build --params 1
expect "--image" oktu-cli build --sound x.wav --im
expect "$(printf 'at-once\ncrossfade:\nloop-end')" oktu-cli drive x.bin --switch ""
expect "" oktu-cli drive x.bin --throttle "" # a course, not files

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "man pages and completion cover $(words "$commands")"
