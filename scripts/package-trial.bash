# Sourced by the CI scripts that try a Debian package of the project as an
# administrator would: installed with dpkg, used, and removed again. Only
# root can install, and a package the machine has already is left alone.
# The sourcing script defines fail (message) and calls
# end_package_trial on its way out.

trial_package=""  # installed by try_package and not yet removed

# try_package NAME DEB: installs DEB, the package NAME. Returns 1, saying
# why, when the trial is skipped.
try_package() {
    local script
    script=$(basename "$0")
    if [ "$(id -u)" -ne 0 ]; then
        echo "$script: skipped: installing the package needs root"
        return 1
    fi
    if dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; then
        echo "$script: skipped: a $1 package is installed already and is left alone"
        return 1
    fi
    trial_package=$1
    dpkg -i "$2" >/dev/null
}

# remove_package PATH...: removes the package of the trial, and fails when
# any of the paths is still there.
remove_package() {
    dpkg -r "$trial_package" >/dev/null
    trial_package=""
    for path in "$@"; do
        [ ! -e "$path" ] || fail "removing the package left $path"
    done
}

# Removes the package of a trial that ended before its own removal.
end_package_trial() {
    if [ -n "$trial_package" ]; then dpkg -r "$trial_package" >/dev/null || true; fi
}
