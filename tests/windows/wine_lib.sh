# Sourced by the Windows tests after tests/e2e/lib.sh: checks that Wine is there and gives
# the script a Wine of its own in the temporary folder, so nothing of the user's is touched
# and no window of Wine's first start (Mono, Gecko) can come up; ended with the script.
for tool in wine wineboot wineserver unzip; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing; run scripts/setup.sh"
done

export WINEPREFIX="$E2E_TMP/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export SDL_AUDIODRIVER=dummy
unset WINELOADERNOEXEC
cleanup_wine() {
    wineserver -k 2>/dev/null || true
    e2e_cleanup
}
trap cleanup_wine EXIT
