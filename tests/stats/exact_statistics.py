#!/usr/bin/env python3
"""Independent values for StatisticsTest: each statistic of a few small data sets computed
exactly (fractions.Fraction) from the items' binary values, square roots and the Student t
distribution at 50 digits (decimal, mpmath), and only then rounded to the nearest double.

The line is the least-squares line rounded to doubles, unless a data set names the a and b the
program's fit gives for it: the fit rounds its running sums to double, so that for some data its
a and b differ from the exact ones in their last bits, and the statistics describe the line
shown. Far from the origin the fit takes the line from sums about the means: the slope rounded
to double and the intercept that puts the line through the centre as closely as that slope
allows ("centred").

Run: python3 exact_statistics.py > ExactStatistics.inc   (the output is checked in)
"""
from decimal import Decimal, getcontext
from fractions import Fraction as Q

import mpmath

getcontext().prec = 60
mpmath.mp.dps = 50

LEVEL = Q(95, 100)

DATASETS = [
    # name, through the origin, items, x0 values to predict at, the fit's (a, b) where given
    ("worked example", False, [(1, 2), (2, 3), (3, 5)], [0, 2, 10], None),
    ("worked example through the origin", True, [(1, 2), (2, 3), (3, 5)], [0, 2, 10], None),
    ("five points", False, [(1, 1), (2, 3), (3, 2), (4, 5), (5, 4)], [3, 0.5, -4], None),
    ("falling, decimal values", False,
     [(0.5, 4.1), (1.5, 3.2), (2.5, 2.9), (3.5, 1.4), (4.5, 0.8), (5.5, 0.2)], [3, 7.25],
     ("-0x1.9c869536202ebp-1", "0x1.2118de5ab277ep+2")),
    ("decimal values through the origin", True,
     [(0.5, 4.1), (1.5, 3.2), (2.5, 2.9), (3.5, 1.4), (4.5, 0.8), (5.5, 0.2)], [3, 7.25],
     ("0x1.536c7c993df1p-2", "0x0p+0")),
    ("far from the origin", False,
     [(1000001, 2000003.5), (1000002, 2000004.25), (1000003, 2000007), (1000004, 2000008.5),
      (1000005, 2000009), (1000006, 2000012.75)], [1000003.5, 1000010],
     "centred"),
    ("a perfect line", False, [(1, 3), (2, 5), (3, 7), (4, 9)], [2.5, 6], None),
    ("a perfect line through the origin", True, [(1, 3), (2, 6), (4, 12)], [5], None),
]


def q(v):
    return Q(float(v))  # the double the program reads, exactly


def sqrt(v):
    return Q((Decimal(v.numerator) / Decimal(v.denominator)).sqrt())


def student_sf(t, df):
    """P(T > t) for t >= 0."""
    x = mpmath.mpf(df) / (df + mpmath.mpf(t) ** 2)
    return mpmath.betainc(mpmath.mpf(df) / 2, mpmath.mpf(1) / 2, 0, x, regularized=True) / 2


def student_quantile(p, df):
    p = mpmath.mpf(p.numerator) / p.denominator
    lo, hi = mpmath.mpf(0), mpmath.mpf(10) ** 6
    for _ in range(400):
        mid = (lo + hi) / 2
        if 1 - student_sf(mid, df) < p:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def mp_to_q(v):
    return Q(mpmath.nstr(v, 50, min_fixed=-10**6, max_fixed=10**6))


def two_sided_p(t, df):
    if t is None:
        return None
    if isinstance(t, str):
        return Q(0)
    return mp_to_q(2 * student_sf(abs(mpmath.mpf(t.numerator) / t.denominator), df))


def hexf(v):
    if v is None:
        return "NotAvailable"
    if isinstance(v, str):
        return v
    return float(v).hex()


def t_of(est, se):
    if se == 0:
        return None if est == 0 else ("Inf" if est > 0 else "-Inf")
    return est / se


def stats(name, origin, items, x0s, line):
    xs = [q(x) for x, _ in items]
    ys = [q(y) for _, y in items]
    n = len(xs)
    df = n - (1 if origin else 2)
    sx, sy = sum(xs), sum(ys)
    sxx_raw = sum(x * x for x in xs)
    syy_raw = sum(y * y for y in ys)
    sxy_raw = sum(x * y for x, y in zip(xs, ys))
    mx, my = sx / n, sy / n
    sxx = sum((x - mx) ** 2 for x in xs)
    syy = sum((y - my) ** 2 for y in ys)
    sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    if line == "centred":
        a = q(float(sxy / sxx))
        b = q(float(my - a * mx))
    elif line is not None:
        a, b = Q(float.fromhex(line[0])), Q(float.fromhex(line[1]))
    elif origin:
        a, b = q(float(sxy_raw / sxx_raw)), Q(0)
    else:
        a = q(float(sxy / sxx))
        b = q(float(my - (sxy / sxx) * mx))
    sse = sum((y - a * x - b) ** 2 for x, y in zip(xs, ys))
    # The fit's own R², measured from the mean in both modes.
    r2 = 1 - sse / syy
    r = dict(A=a, B=b, SumYY=syy_raw, MeanX=mx, MeanY=my, Sxx=sxx, Syy=syy, Sxy=sxy,
             SdX=sqrt(sxx / (n - 1)), SdY=sqrt(syy / (n - 1)), Sse=sse)
    r["D"] = None if origin else n * sxx_raw - sx * sx
    r["R"] = None if origin else (sxy / sqrt(sxx * syy))
    r["RSquaredAdj"] = None if origin else 1 - (1 - q(float(r2))) * (n - 1) / df
    s = sqrt(sse / df)
    r["S"] = s
    qt = mp_to_q(student_quantile((1 + LEVEL) / 2, df))
    r["TQuantile"] = qt
    div = sxx_raw if origin else sxx
    se_a = sqrt(sse / (df * div))
    r["SeA"] = se_a
    r["TA"] = t_of(a, se_a)
    r["PA"] = two_sided_p(r["TA"], df)
    r["CiALo"], r["CiAHi"] = a - qt * se_a, a + qt * se_a
    if origin:
        for k in ("SeB", "TB", "PB", "CiBLo", "CiBHi"):
            r[k] = None
        r["F"] = r["TA"] ** 2 if not isinstance(r["TA"], str) else "Inf"
        r["PF"] = r["PA"]
    else:
        se_b = sqrt(sse * sxx_raw / (n * df * sxx))
        r["SeB"] = se_b
        r["TB"] = t_of(b, se_b)
        r["PB"] = two_sided_p(r["TB"], df)
        r["CiBLo"], r["CiBHi"] = b - qt * se_b, b + qt * se_b
        if sse == 0:
            r["F"], r["PF"] = "Inf", Q(0)
        else:
            f = (syy - sse) * df / sse
            r["F"] = f
            r["PF"] = two_sided_p(sqrt(f), df)  # F(1, df) beyond f is |t(df)| beyond √f
    r["Residuals"] = [(a * x + b, y - a * x - b, (y - a * x - b) ** 2) for x, y in zip(xs, ys)]
    preds = []
    for x0 in x0s:
        x0 = q(x0)
        y = a * x0 + b
        g = x0 * x0 / sxx_raw if origin else Q(1, n) + (x0 - mx) ** 2 / sxx
        ci, pi = qt * s * sqrt(g), qt * s * sqrt(1 + g)
        preds.append((x0, y, y - ci, y + ci, y - pi, y + pi))
    return n, df, r, preds


FIELDS = ["A", "B", "SumYY", "D", "MeanX", "MeanY", "Sxx", "Syy", "Sxy", "SdX", "SdY", "R", "Sse",
          "RSquaredAdj", "S", "SeA", "SeB", "TA", "TB", "PA", "PB", "TQuantile", "CiALo", "CiAHi",
          "CiBLo", "CiBHi", "F", "PF"]


def main():
    print("// Generated by exact_statistics.py; do not edit.")
    for name, origin, items, x0s, line in DATASETS:
        n, df, r, preds = stats(name, origin, items, x0s, line)
        print("{.Name = \"%s\", .Origin = %s," % (name, "true" if origin else "false"))
        print(" .Items = {%s}," % ", ".join("{%s, %s}" % (hexf(q(x)), hexf(q(y))) for x, y in items))
        print(" .N = %d, .Df = %d," % (n, df))
        print(" " + ", ".join(".%s = %s" % (k, hexf(r[k])) for k in FIELDS) + ",")
        print(" .Residuals = {%s}," % ", ".join(
            "{%s}" % ", ".join(hexf(v) for v in e) for e in r["Residuals"]))
        print(" .Predictions = {%s}}," % ", ".join(
            "{%s}" % ", ".join(hexf(v) for v in p) for p in preds))


main()
