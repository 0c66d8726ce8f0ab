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

LEVEL = Q(0.95)  # the double the program is given, exactly

TREES_GIRTH = [8.3, 8.6, 8.8, 10.5, 10.7, 10.8, 11.0, 11.0, 11.1, 11.2, 11.3, 11.4, 11.4, 11.7, 12.0, 12.9,
               12.9, 13.3, 13.7, 13.8, 14.0, 14.2, 14.5, 16.0, 16.3, 17.3, 17.5, 17.9, 18.0, 18.0, 20.6]
TREES_VOLUME = [10.3, 10.3, 10.2, 16.4, 18.8, 19.7, 15.6, 18.2, 22.6, 19.9, 24.2, 21.0, 21.4, 21.3, 19.1, 22.2,
                33.8, 27.4, 25.7, 24.9, 34.5, 31.7, 36.3, 38.3, 42.6, 55.4, 55.7, 58.3, 51.5, 51.0, 77.0]
FIVE = [(1, 1), (2, 3), (3, 2), (4, 5), (5, 4)]


def scaled(items, factor):
    return [(x * factor, y * factor) for x, y in items]


DATASETS = [
    # name, through the origin, items, x0 values to predict at, the fit's (a, b) where given
    ("worked example", False, [(1, 2), (2, 3), (3, 5)], [0, 2, 10], None),
    ("worked example through the origin", True, [(1, 2), (2, 3), (3, 5)], [0, 2, 10], None),
    ("five points", False, FIVE, [3, 0.5, -4], None),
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
    # The sums of a hand calculation, rounded once: D is 9158.56, as by hand.
    ("R's trees", False, list(zip(TREES_GIRTH, TREES_VOLUME)), [13],
     ("0x1.4436fddb961e3p+2", "-0x1.278c344c296dcp+5")),
    ("a small R²", False, [(i, (i * 7) % 5 - 0.003 * i) for i in range(1, 13)], [6],
     ("0x1.05af8a729a386p-8", "0x1.0f83e0f83e0f3p+1")),
    # The same statistics at any scale; the fit's sums lose the tiny data's line.
    ("five points times 1e-165", False, scaled(FIVE, 1e-165), [3e-165], "centred"),
    ("five points times 1e150", False, scaled(FIVE, 1e150), [3e150],
     ("0x1.99999999999a0p-1", "0x1.7763fd12d8186p+497")),
    ("five points times 1e-170 through the origin", True, scaled(FIVE, 1e-170), [3e-170], "centred"),
    # Without a determined slope: the mean of y alone, df = n − 1.
    ("all x equal", False, [(2.5, 1), (2.5, 3), (2.5, 8), (2.5, 2), (2.5, 4), (2.5, 6)], [2.5], None),
    ("one item", False, [(2, 3)], [2], None),
    ("x = 0 through the origin", True, [(0, 1), (0, 2), (0, 6)], [1], None),
    # SST = 0: R² is 0/0.
    ("all y equal through the origin", True, [(1, 2), (2, 2), (3, 2)], [2], None),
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
        return "0x0p+0"  # an infinite t: exactly 0
    return mp_to_q(2 * student_sf(abs(mpmath.mpf(t.numerator) / t.denominator), df))


DBL_MAX = Q(float.fromhex("0x1.fffffffffffffp+1023"))
DBL_MIN = Q(float.fromhex("0x1p-1022"))


def hexf(v):
    if v is None:
        return "NotAvailable"
    if isinstance(v, str):
        return v
    if abs(v) > DBL_MAX:
        return "OutOfRange(TValueKind::Large, %s)" % ("true" if v < 0 else "false")
    if v != 0 and abs(v) < DBL_MIN:
        return "OutOfRange(TValueKind::Small, %s)" % ("true" if v < 0 else "false")
    return float(v).hex()


def p_value(p):
    """A p-value below 1e-300 reads as that bound."""
    if p is None or isinstance(p, str):
        return p
    return "TooSmall" if p < Q(1, 10 ** 300) else p


def t_of(est, se):
    if est is None or se is None:
        return None
    if se == 0:
        return None if est == 0 else ("Inf" if est > 0 else "-Inf")
    return est / se


def stats(name, origin, items, x0s, line):
    xs = [q(x) for x, _ in items]
    ys = [q(y) for _, y in items]
    n = len(xs)
    same_x = all(x == xs[0] for x in xs)
    undetermined = (same_x and xs[0] == 0) if origin else (same_x or n == 1)
    df = max(0, n - (1 if origin else 2) + (1 if undetermined else 0))
    sx, sy = sum(xs), sum(ys)
    sxx_raw = sum(x * x for x in xs)
    syy_raw = sum(y * y for y in ys)
    sxy_raw = sum(x * y for x, y in zip(xs, ys))
    mx, my = sx / n, sy / n
    sxx = sum((x - mx) ** 2 for x in xs)
    syy = sum((y - my) ** 2 for y in ys)
    sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    if undetermined:
        a, b = None, (Q(0) if origin else q(float(my)))
    elif line == "centred":
        a = q(float(sxy_raw / sxx_raw if origin else sxy / sxx))
        b = Q(0) if origin else q(float(my - a * mx))
    elif line is not None:
        a, b = Q(float.fromhex(line[0])), Q(float.fromhex(line[1]))
    elif origin:
        a, b = q(float(sxy_raw / sxx_raw)), Q(0)
    else:
        a = q(float(sxy / sxx))
        b = q(float(my - (sxy / sxx) * mx))
    slope = a if a is not None else Q(0)
    sse = sum((y - slope * x - b) ** 2 for x, y in zip(xs, ys))
    r = dict(A=a, B=b, SumX=sx, SumY=sy, SumXY=sxy_raw, SumXX=sxx_raw, SumYY=syy_raw, MeanX=mx, MeanY=my,
             Sxx=sxx, Syy=syy, Sxy=sxy, Sse=sse)
    r["SdX"] = sqrt(sxx / (n - 1)) if n > 1 else None
    r["SdY"] = sqrt(syy / (n - 1)) if n > 1 else None
    r["D"] = None if origin else n * sxx_raw - sx * sx
    r["R"] = None if origin or sxx == 0 or syy == 0 else (sxy / sqrt(sxx * syy))
    # R² of the line shown, measured from the mean in both modes; 0/0 without spread in y.
    r["RSquared"] = None if syy == 0 else 1 - sse / syy
    r["RSquaredAdj"] = None if origin or syy == 0 or df < 1 else 1 - sse / syy * (n - 1) / df
    for k in ("S", "SeA", "SeB", "TA", "TB", "PA", "PB", "TQuantile", "CiALo", "CiAHi", "CiBLo", "CiBHi", "F",
              "PF"):
        r[k] = None
    r["Residuals"] = [(slope * x + b, y - slope * x - b, (y - slope * x - b) ** 2) for x, y in zip(xs, ys)]
    preds = [(q(x0), None, None, None, None, None) if undetermined else (q(x0), slope * q(x0) + b, None, None,
                                                                          None, None) for x0 in x0s]
    if df < 1:
        return n, df, r, preds
    s = sqrt(sse / df)
    r["S"] = s
    if undetermined and origin:
        return n, df, r, preds  # no interval needs a quantile
    qt = mp_to_q(student_quantile((1 + LEVEL) / 2, df))
    r["TQuantile"] = qt
    if undetermined:
        if not origin:
            se_b = sqrt(sse / (n * df))
            r["SeB"], r["TB"] = se_b, t_of(b, se_b)
            r["PB"] = p_value(two_sided_p(r["TB"], df))
            r["CiBLo"], r["CiBHi"] = b - qt * se_b, b + qt * se_b
        return n, df, r, preds
    div = sxx_raw if origin else sxx
    se_a = sqrt(sse / (df * div))
    r["SeA"] = se_a
    r["TA"] = t_of(a, se_a)
    r["PA"] = p_value(two_sided_p(r["TA"], df))
    r["CiALo"], r["CiAHi"] = a - qt * se_a, a + qt * se_a
    if origin:
        r["F"] = r["TA"] ** 2 if not isinstance(r["TA"], str) else "Inf"
        r["PF"] = r["PA"]
    else:
        se_b = sqrt(sse * sxx_raw / (n * df * sxx))
        r["SeB"] = se_b
        r["TB"] = t_of(b, se_b)
        r["PB"] = p_value(two_sided_p(r["TB"], df))
        r["CiBLo"], r["CiBHi"] = b - qt * se_b, b + qt * se_b
        if sse == 0:
            r["F"], r["PF"] = "Inf", Q(0)
        else:
            f = (syy - sse) * df / sse
            r["F"] = f
            r["PF"] = p_value(two_sided_p(sqrt(f), df))  # F(1, df) beyond f is |t(df)| beyond √f
    preds = []
    for x0 in x0s:
        x0 = q(x0)
        y = a * x0 + b
        g = x0 * x0 / sxx_raw if origin else Q(1, n) + (x0 - mx) ** 2 / sxx
        ci, pi = qt * s * sqrt(g), qt * s * sqrt(1 + g)
        preds.append((x0, y, y - ci, y + ci, y - pi, y + pi))
    return n, df, r, preds


FIELDS = ["A", "B", "SumX", "SumY", "SumXY", "SumXX", "SumYY", "D", "MeanX", "MeanY", "Sxx", "Syy", "Sxy",
          "SdX", "SdY", "R", "Sse", "RSquared", "RSquaredAdj", "S", "SeA", "SeB", "TA", "TB", "PA", "PB",
          "TQuantile", "CiALo", "CiAHi", "CiBLo", "CiBHi", "F", "PF"]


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
