# bash completion for nimbora-cli
# The command names come from the program itself, so new commands complete without an update here.

_nimbora_cli()
{
    local cur prev words cword
    _init_completion || return

    if [[ $cword -eq 1 ]]; then
        COMPREPLY=($(compgen -W "$("$1" --commands 2>/dev/null) --help" -- "$cur"))
        return
    fi

    case $prev in
        --format)
            COMPREPLY=($(compgen -W "json waybar text" -- "$cur"))
            return
            ;;
        --data)
            _filedir -d
            return
            ;;
    esac

    case ${words[1]} in
        status)
            COMPREPLY=($(compgen -W "--format" -- "$cur"))
            ;;
        autostart)
            [[ $cword -eq 2 ]] && COMPREPLY=($(compgen -W "on off status" -- "$cur"))
            ;;
        update)
            COMPREPLY=($(compgen -W "--data --plugins" -- "$cur"))
            ;;
        options)
            COMPREPLY=($(compgen -W "--data --keys" -- "$cur"))
            ;;
        test-mail)
            COMPREPLY=($(compgen -W "--data" -- "$cur"))
            ;;
        dwml)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--metric --city --kept-city --kept-pressure" -- "$cur"))
            else
                _filedir xml
            fi
            ;;
        sun)
            COMPREPLY=($(compgen -W "--lat --lon --date --tz --offline" -- "$cur"))
            ;;
        *)
            _filedir
            ;;
    esac
} &&
    complete -F _nimbora_cli nimbora-cli
