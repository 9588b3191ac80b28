#!/bin/sh
# Each screen program given answers --help with its routes (status 0, on the standard output) and
# refuses a route it does not offer (status 2, on the error output), without a display.
falhas=0
for programa in "$@"; do
    nome=$(basename "$programa")
    ajuda=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$programa" --help 2>/dev/null)
    rc=$?
    if [ $rc -ne 0 ] || ! printf '%s' "$ajuda" | grep -q "Rotas"; then
        echo "$nome --help: status $rc, routes not listed"
        falhas=1
    fi
    erro=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$programa" rota-que-nao-existe 2>&1 >/dev/null)
    rc=$?
    if [ $rc -ne 2 ] || ! printf '%s' "$erro" | grep -q "rota desconhecida: rota-que-nao-existe"; then
        echo "$nome rota-que-nao-existe: status $rc: $erro"
        falhas=1
    fi
done
exit $falhas
