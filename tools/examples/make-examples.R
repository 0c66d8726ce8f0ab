# The example data sets in texts/priklady/, written from R's datasets package in the program's data
# file form: UTF-8, CR LF, a header of the two column names, semicolons and decimal commas.
# Run by hand from the repository's root when the sets change (Debian's r-base-core):
#   Rscript tools/examples/make-examples.R
# The files are checked in; tests/examples/ checks values of each against the publications.

out <- file.path("texts", "priklady")

# The shortest text with a decimal comma that reads back as the value R holds.
value_text <- function(v) {
    text <- formatC(v, format = "f", digits = 4, drop0trailing = TRUE)
    stopifnot(as.numeric(text) == v)
    sub(".", ",", text, fixed = TRUE)
}

write_set <- function(name, x, y, title_x, title_y) {
    lines <- c(paste(title_x, title_y, sep = ";"), paste(value_text(x), value_text(y), sep = ";"))
    con <- file(file.path(out, paste0(name, ".csv")), open = "wb")
    writeBin(charToRaw(enc2utf8(paste0(lines, "\r\n", collapse = ""))), con)
    close(con)
}

for (i in 1:4)
    write_set(paste0("0", i, "-anscombe-", i), anscombe[[paste0("x", i)]], anscombe[[paste0("y", i)]],
              paste0("x", i), paste0("y", i))
write_set("05-cars", cars$speed, cars$dist, "rychlost (mph)", "brzdná dráha (ft)")
write_set("06-women", women$height, women$weight, "výška (in)", "hmotnost (lb)")
write_set("07-faithful", faithful$eruptions, faithful$waiting, "délka erupce (min)", "čekání na další (min)")
write_set("08-pressure", pressure$temperature, pressure$pressure, "teplota (°C)", "tlak par rtuti (mmHg)")
write_set("09-trees", trees$Girth, trees$Volume, "průměr kmene (in)", "objem dřeva (ft³)")
