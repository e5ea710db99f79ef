# The reading and choosing half of deb_src_lists (deb-src-lists.sh): reads apt's source
# files, deb822 (*.sources) and one-line alike, and writes the deb-src stanzas that are
# missing into out_sources and the one-line deb-src entries into out_list.
# Variables: code (the release's codename), lists (apt's lists folder), out_sources, out_list.
# Written for any POSIX awk (Debian's default is mawk).

function trim(s) {
    sub(/^[ \t]+/, "", s)
    sub(/[ \t]+$/, "", s)
    return s
}

function has_word(list, word,    n, w, i) {
    n = split(list, w, /[ \t]+/)
    for (i = 1; i <= n; i++)
        if (w[i] == word) return 1
    return 0
}

# The release's own suites: bookworm, bookworm-updates, bookworm-security...
function ours(suite) { return suite == code || index(suite, code "-") == 1 }

function key(uri, suite) {
    sub(/\/+$/, "", uri)
    return uri " " suite
}

# Whether the Release file apt keeps for URI and SUITE names Debian as its origin. apt
# names the file after the URI without its scheme and login, '_' written as %5f and every
# '/' as '_'.
function debian(uri, suite,    base, names, i, f, line, found) {
    if (uri ~ /^cdrom:/ || suite ~ /\/$/) return 0
    base = uri
    sub(/^[a-z0-9+]+:\/\//, "", base)
    sub(/^[^\/@]*@/, "", base)
    sub(/\/+$/, "", base)
    base = base "/dists/" suite "/"
    gsub(/_/, "%5f", base)
    gsub(/\//, "_", base)
    found = 0
    split("InRelease Release", names, " ")
    for (i = 1; i <= 2 && !found; i++) {
        f = lists "/" base names[i]
        while ((getline line < f) > 0)
            if (line ~ /^Origin: Debian/) { found = 1; break }
        close(f)
    }
    return found
}

# --- deb822 stanzas: their lines as they stand, and the fields that matter, merged with
# their continuation lines.
function begin_stanza() {
    ns++
    nl[ns] = 0
    field = ""
}

function stanza_line(line,    colon) {
    if (ns == 0 || stanza_open == 0) { begin_stanza(); stanza_open = 1 }
    nl[ns]++
    text[ns, nl[ns]] = line
    if (line ~ /^#/) { of[ns, nl[ns]] = ""; return }
    if (line ~ /^[ \t]/) {  # continues the field above
        of[ns, nl[ns]] = field
        value[ns, field] = value[ns, field] " " trim(line)
        return
    }
    colon = index(line, ":")
    field = colon ? tolower(trim(substr(line, 1, colon - 1))) : ""
    of[ns, nl[ns]] = field
    value[ns, field] = trim(substr(line, colon + 1))
}

# --- One-line entries: type, [options], URI, suite, components.
function one_line(line,    rest, t, n, w) {
    sub(/#.*/, "", line)
    line = trim(line)
    if (line == "") return
    t = line
    sub(/[ \t].*/, "", t)
    if (t != "deb" && t != "deb-src") return
    rest = trim(substr(line, length(t) + 1))
    if (substr(rest, 1, 1) == "[") rest = trim(substr(rest, index(rest, "]") + 1))
    n = split(rest, w, /[ \t]+/)
    if (n < 2) return
    no++
    otype[no] = t
    ouri[no] = w[1]
    osuite[no] = w[2]
    oline[no] = line
}

FNR == 1 {
    stanza_open = 0
    deb822 = FILENAME ~ /\.sources$/
}

deb822 && /^[ \t]*$/ { stanza_open = 0; next }
deb822 { stanza_line($0); next }
{ one_line($0) }

END {
    # What already has sources, from either kind of file.
    for (s = 1; s <= ns; s++) {
        if (tolower(value[s, "enabled"]) == "no" || !has_word(value[s, "types"], "deb-src")) continue
        nu = split(value[s, "uris"], u, /[ \t]+/)
        nsu = split(value[s, "suites"], su, /[ \t]+/)
        for (i = 1; i <= nu; i++)
            for (j = 1; j <= nsu; j++) covered[key(u[i], su[j])] = 1
    }
    for (o = 1; o <= no; o++)
        if (otype[o] == "deb-src") covered[key(ouri[o], osuite[o])] = 1

    # deb822: a stanza of the release's Debian suites, as deb-src, with only those suites.
    for (s = 1; s <= ns; s++) {
        if (tolower(value[s, "enabled"]) == "no" || !has_word(value[s, "types"], "deb")) continue
        nu = split(value[s, "uris"], u, /[ \t]+/)
        nsu = split(value[s, "suites"], su, /[ \t]+/)
        kept = ""
        for (j = 1; j <= nsu; j++) {
            if (!ours(su[j])) continue
            all_debian = nu > 0
            missing = 0
            for (i = 1; i <= nu; i++) {
                if (!debian(u[i], su[j])) all_debian = 0
                if (!(key(u[i], su[j]) in covered)) missing = 1
            }
            if (all_debian && missing) kept = kept (kept == "" ? "" : " ") su[j]
        }
        if (kept == "") continue
        if (stanzas_out++) print "" > out_sources
        for (l = 1; l <= nl[s]; l++) {
            f = of[s, l]
            if (f == "types" || f == "suites") {
                if (text[s, l] ~ /^[ \t]/) continue  # a continuation, merged above
                print (f == "types" ? "Types: deb-src" : "Suites: " kept) > out_sources
            } else {
                print text[s, l] > out_sources
            }
        }
    }

    # One-line entries: the same line with deb-src.
    for (o = 1; o <= no; o++) {
        if (otype[o] != "deb" || !ours(osuite[o]) || !debian(ouri[o], osuite[o])) continue
        if (key(ouri[o], osuite[o]) in covered) continue
        covered[key(ouri[o], osuite[o])] = 1
        line = oline[o]
        sub(/^deb/, "deb-src", line)
        print line > out_list
    }
}
