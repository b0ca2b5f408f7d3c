# Bash completion of oktu-cli: commands, their options, file names, serial ports and rates.
# shellcheck shell=bash

# ---- What oktu-cli understands: add a command or an option here ------------------------------
_oktu_cli_global_options="--quiet --help -h --version -v"

# The options of each command.
_oktu_cli_command_options() {
    case $1 in
    build) echo "--sound --image --raw --tracks --labels --params --no-checks --smooth-loops --loop-range -o --output --set --peak --no-trim" ;;
    info) echo "--json --labels" ;;
    ports) echo "--watch" ;;
    program | read | verify) echo "--port --baud" ;;
    doctor) echo "--json" ;;
    convert) echo "--force" ;;
    seams) echo "--sound --image --raw --tracks --labels --loop-range --json" ;;
    demo) echo "--labels --set --force" ;;
    assemble) echo "--peak --no-trim -o --output --labels" ;;
    drive) echo "--throttle --stop-at --gun-at --switch --length -o --output --json" ;;
    esac
}
_oktu_cli_commands="build info ports program read verify convert doctor seams demo assemble drive"

# What the value of an option is: file, port, rate or text; nothing for an option without one.
# The command ($2) decides for an option that takes a value with one command only.
_oktu_cli_value_kind() {
    case $1 in
    --sound | --image | -o | --output | --set) echo file ;;
    --labels) [[ $2 == info ]] || echo file ;;
    --port) echo port ;;
    --baud) echo rate ;;
    --tracks | --params | --loop-range | --peak) echo text ;;
    --throttle | --stop-at | --gun-at | --length) echo text ;;
    --switch) echo switch ;;
    esac
}
_oktu_cli_rates="38400 56000 57600 115200"
_oktu_cli_switch_rules="loop-end at-once crossfade:"

# How many file names a command takes of its own.
_oktu_cli_file_count() {
    case $1 in
    convert) echo 2 ;;
    *) echo 1 ;;
    esac
}

# The commands that take a file name of their own.
_oktu_cli_takes_file() {
    case $1 in
    info | program | read | verify | convert | demo | assemble | drive) return 0 ;;
    esac
    return 1
}
# ------------------------------------------------------------------------------------------------

# Serial devices: /dev/tty* without the consoles (/dev/tty, /dev/ttyN), then OKTU_EXTRA_PORTS.
_oktu_cli_ports() {
    local dev
    for dev in /dev/tty*; do
        [[ -e $dev && ! $dev =~ ^/dev/tty[0-9]*$ ]] && echo "$dev"
    done
    local IFS=:
    for dev in ${OKTU_EXTRA_PORTS-}; do
        [[ -n $dev ]] && echo "$dev"
    done
}

_oktu_cli_files() {
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$1")
}

_oktu_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local i word command="" option="" files=0

    # "--port=/dev/tty" arrives as three words: --port, = and /dev/tty.
    local prev=${COMP_WORDS[COMP_CWORD - 1]-}
    if [[ $cur == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 1]}
        cur=""
    elif [[ $prev == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi

    # The command is the first word that is neither an option nor an option's value.
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $word == = ]]; then
            ((i++))
        elif [[ $word == -* ]]; then
            [[ -n $(_oktu_cli_value_kind "$word" "$command") && ${COMP_WORDS[i + 1]-} != = ]] &&
                ((i++))
        elif [[ -z $command ]]; then
            command=$word
        else
            files=$((files + 1))
        fi
    done

    [[ -n $(_oktu_cli_value_kind "$prev" "$command") ]] && option=$prev

    COMPREPLY=()
    case $(_oktu_cli_value_kind "$option" "$command") in
    file)
        _oktu_cli_files "$cur"
        return
        ;;
    port)
        mapfile -t COMPREPLY < <(compgen -W "$(_oktu_cli_ports)" -- "$cur")
        return
        ;;
    rate)
        mapfile -t COMPREPLY < <(compgen -W "$_oktu_cli_rates" -- "$cur")
        return
        ;;
    switch)
        compopt -o nospace 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -W "$_oktu_cli_switch_rules" -- "$cur")
        return
        ;;
    text) return ;;
    esac

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$_oktu_cli_global_options" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$_oktu_cli_commands" -- "$cur")
        fi
        return
    fi
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_oktu_cli_command_options "$command") \
            $_oktu_cli_global_options" -- "$cur")
    elif _oktu_cli_takes_file "$command" && ((files < $(_oktu_cli_file_count "$command"))); then
        _oktu_cli_files "$cur"
    elif [[ $command == doctor ]] && ((files == 0)); then
        mapfile -t COMPREPLY < <(compgen -W "$(_oktu_cli_ports)" -- "$cur")
    fi
}

complete -F _oktu_cli oktu-cli
