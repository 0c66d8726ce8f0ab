# The curves' reference values, from R's lm() on the carried coordinates, written as C++ for
# ModelFitTest.cpp:  Rscript model_values.R > ModelValues.inc
# Run once by hand; the build and the tests need no R.
hex <- function(v) paste(sprintf("%a", v), collapse = ", ")

cases <- list(
    list(name = "cars_exp", model = "Exponential", x = cars$speed, y = cars$dist, at = c(4, 12.5, 30)),
    list(name = "cars_power", model = "Power", x = cars$speed, y = cars$dist, at = c(4, 12.5, 30)),
    list(name = "cars_log", model = "Logarithm", x = cars$speed, y = cars$dist, at = c(4, 12.5, 30)),
    list(name = "pressure_exp", model = "Exponential", x = pressure$temperature, y = pressure$pressure,
         at = c(0, 150, 400)),
    list(name = "women_power", model = "Power", x = women$height, y = women$weight, at = c(60, 70.5)))

cat("// Written by model_values.R from R", R.version$major, ".", R.version$minor, "; do not edit.\n", sep = "")
for (k in cases) {
    x <- k$x
    y <- k$y
    fit <- switch(k$model,
                  Exponential = lm(log(y) ~ x),
                  Power = lm(log(y) ~ log(x)),
                  Logarithm = lm(y ~ log(x)))
    s <- summary(fit)
    back <- if (k$model == "Logarithm") identity else exp
    yhat <- back(fitted(fit))
    r2orig <- 1 - sum((y - yhat)^2) / sum((y - mean(y))^2)
    nd <- data.frame(x = k$at)
    ci <- back(predict(fit, nd, interval = "confidence", level = 0.95))
    pi <- back(predict(fit, nd, interval = "prediction", level = 0.95))
    cat(sprintf("static const TRCase %s = {\n", k$name))
    cat(sprintf("    \"%s\", TModel::%s,\n", k$name, k$model))
    cat(sprintf("    {%s},\n", hex(x)))
    cat(sprintf("    {%s},\n", hex(y)))
    co <- coef(s)
    # a, b, R2 of the line, se_a, se_b, s, c, k, R2 in the original units
    cat(sprintf("    %s, %s, %s, %s, %s, %s,\n", hex(co[2, 1]), hex(co[1, 1]), hex(s$r.squared),
                hex(co[2, 2]), hex(co[1, 2]), hex(s$sigma)))
    if (k$model == "Logarithm") {
        cat("    NotAvailable, NotAvailable, ")
    } else {
        cat(sprintf("    %s, %s, ", hex(exp(co[1, 1])), hex(co[2, 1])))
    }
    cat(sprintf("%s,\n", hex(r2orig)))
    cat("    {\n")
    for (i in seq_along(k$at))
        cat(sprintf("        {%s, {%s, %s, %s, %s, %s}},\n", hex(k$at[i]), hex(ci[i, 1]), hex(ci[i, 2]),
                    hex(ci[i, 3]), hex(pi[i, 2]), hex(pi[i, 3])))
    cat("    }};\n")
}
cat(sprintf("static const TRCase* const RCases[] = {%s};\n",
            paste(sapply(cases, function(k) paste0("&", k$name)), collapse = ", ")))
