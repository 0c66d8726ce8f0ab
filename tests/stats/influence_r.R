# Writes InfluenceR.inc: R's hatvalues, rstandard and cooks.distance of a few data sets, with an
# intercept (lm(y ~ x)) and through the origin (lm(y ~ 0 + x)), as hex floats.
# Run by hand (Rscript influence_r.R > InfluenceR.inc; R from scripts/install-deps.sh with
# REGRESE_REFERENCE_TOOLS=1); the build and the tests never need R.
sets <- list(
  list(name = "AnscombeIII", x = anscombe$x3, y = anscombe$y3),
  list(name = "Cars", x = cars$speed, y = cars$dist),
  list(name = "Women", x = women$height, y = women$weight),
  list(name = "SameX", x = c(2, 2, 2, 2), y = c(1, 3, 2, 5))
)
hex <- function(v) paste(sprintf("%a", v), collapse = ", ")
cat("// Written by influence_r.R from R ", R.version$major, ".", R.version$minor, "; do not edit.\n", sep = "")
for (s in sets) {
  for (origin in c(FALSE, TRUE)) {
    if (origin && s$name == "SameX") next
    m <- if (origin) lm(s$y ~ 0 + s$x) else lm(s$y ~ s$x)
    cat(sprintf("{\"%s%s\", %s,\n", s$name, if (origin) "Origin" else "", if (origin) "true" else "false"))
    cat(sprintf(" {%s},\n", hex(s$x)))
    cat(sprintf(" {%s},\n", hex(s$y)))
    cat(sprintf(" {%s},\n", hex(unname(hatvalues(m)))))
    cat(sprintf(" {%s},\n", hex(unname(rstandard(m)))))
    cat(sprintf(" {%s}},\n", hex(unname(cooks.distance(m)))))
  }
}
