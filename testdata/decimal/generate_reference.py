#!/usr/bin/env python3
"""Writes reference.txt: random decimal operations with the results Python's
decimal module gives under the DEC result rules (half-up rounding once from
the exact value; the largest scale up to 18 whose magnitude stays below
2^63), for runtime/decimal/tests/decimal_reference_test.cpp.

Run once from this folder: python3 generate_reference.py > reference.txt
The seed is fixed, so the file is reproducible.

Line format (tab-separated): operation, first operand, second operand (or
"-"), expected result, expected code. A result is decimal text with every
digit of its scale, "null" for an error, an integer for cmp, or a hex float
for todouble. A result starting with "~" may differ by one unit in its last
place (exp, ln and non-exact powers are summed with 23 decimals).
"""

import math
import random
from decimal import ROUND_DOWN, ROUND_HALF_UP, Decimal, localcontext

SEED = 1109
CASES_PER_OPERATION = 150
MAX_MAGNITUDE = 2**63
WIDE_MAGNITUDE = 2**80

OVERFLOW, UNDERFLOW, DIVIDE_BY_ZERO = -304, -305, -309
ZERO_POWER, LOGARITHM, PLACES, RANGE = -310, -311, -313, -307

rng = random.Random(SEED)


class Operand:
    def __init__(self, negative, scale, magnitude):
        self.negative, self.scale, self.magnitude = negative, scale, magnitude

    @property
    def value(self):
        v = Decimal(self.magnitude).scaleb(-self.scale)
        return -v if self.negative else v

    def text(self):
        return text_of(self.negative, self.scale, self.magnitude)


def text_of(negative, scale, magnitude):
    digits = str(magnitude).rjust(scale + 1, "0")
    body = digits if scale == 0 else digits[:-scale] + "." + digits[-scale:]
    return ("-" if negative and magnitude else "") + body


def random_operand(kind=None):
    kind = kind or rng.choice(["normal"] * 6 + ["short", "wide", "zero"])
    if kind == "zero":
        return Operand(rng.random() < 0.3, rng.randint(0, 18), 0)
    if kind == "short":
        return Operand(rng.random() < 0.5, rng.randint(0, 4), rng.randint(1, 99999))
    if kind == "wide":
        return Operand(rng.random() < 0.5, rng.randint(0, 28), rng.randint(1, WIDE_MAGNITUDE - 1))
    digits = rng.randint(1, 19)
    magnitude = rng.randint(10 ** (digits - 1), min(10**digits, MAX_MAGNITUDE) - 1)
    return Operand(rng.random() < 0.5, rng.randint(0, 18), magnitude)


def fit(value, natural_scale, rounding=ROUND_HALF_UP, fixed_scale=None):
    """(text, magnitude, scale) of value at the largest allowed scale, or None
    on overflow."""
    with localcontext() as ctx:
        ctx.prec = 500
        scales = [fixed_scale] if fixed_scale is not None else range(min(natural_scale, 18), -1, -1)
        for scale in scales:
            q = value.quantize(Decimal(1).scaleb(-scale), rounding=rounding)
            magnitude = abs(int(q.scaleb(scale)))
            if magnitude < MAX_MAGNITUDE:
                return text_of(q < 0, scale, magnitude), magnitude, scale
    return None


def fitted(value, natural_scale, **kwargs):
    result = fit(value, natural_scale, **kwargs)
    return ("null", OVERFLOW) if result is None else (result[0], 0)


def exact(operation):
    with localcontext() as ctx:
        ctx.prec = 500
        ctx.Emax, ctx.Emin = 10**6, -(10**6)
        return operation()


def truncated_quotient(a, b):
    # Truncation far below every result digit rounds half up like the exact quotient.
    with localcontext() as ctx:
        ctx.prec = 500
        ctx.rounding = ROUND_DOWN
        return a / b


def add(a, b):
    return fitted(exact(lambda: a.value + b.value), max(a.scale, b.scale))


def subtract(a, b):
    return fitted(exact(lambda: a.value - b.value), max(a.scale, b.scale))


def multiply(a, b):
    text, code = fitted(exact(lambda: a.value * b.value), a.scale + b.scale)
    if code == 0 and a.magnitude and b.magnitude and Decimal(text) == 0:
        code = UNDERFLOW
    return text, code


def multiply_at_scale(rounding):
    def operation(a, b):
        scale = max(a.scale, b.scale)
        if scale > 18:
            return "null", PLACES
        result = fit(exact(lambda: a.value * b.value), scale, rounding, fixed_scale=scale)
        if result is None:
            return "null", OVERFLOW
        underflow = a.magnitude and b.magnitude and result[1] == 0
        return result[0], UNDERFLOW if underflow else 0

    return operation


def divide(a, b):
    if b.magnitude == 0:
        return "null", DIVIDE_BY_ZERO
    if a.magnitude == 0:
        return text_of(False, min(a.scale, 18), 0), 0
    result = fit(truncated_quotient(a.value, b.value), 18)
    if result is None:
        return "null", OVERFLOW
    return ("null", UNDERFLOW) if result[1] == 0 else (result[0], 0)


def divide_at_scale(rounding):
    def operation(a, b):
        scale = max(a.scale, b.scale)
        if scale > 18:
            return "null", PLACES
        if b.magnitude == 0:
            return "null", DIVIDE_BY_ZERO
        if a.magnitude == 0:
            return text_of(False, scale, 0), 0
        result = fit(truncated_quotient(a.value, b.value), scale, rounding, fixed_scale=scale)
        if result is None:
            return "null", OVERFLOW
        return result[0], UNDERFLOW if result[1] == 0 else 0

    return operation


def modulo(a, b):
    if b.magnitude == 0:
        return "null", DIVIDE_BY_ZERO
    return fitted(exact(lambda: a.value % b.value), max(a.scale, b.scale))


def compare(a, b):
    return str((a.value > b.value) - (a.value < b.value)), 0


def minimum(a, b):
    return (a if a.value <= b.value else b).text(), 0


def maximum(a, b):
    return (a if a.value >= b.value else b).text(), 0


def round_to(rounding):
    def operation(a, places):
        if not 0 <= places <= 18:
            return "null", PLACES
        result = fit(a.value, places, rounding, fixed_scale=places)
        return ("null", OVERFLOW) if result is None else (result[0], 0)

    return operation


def approximate(value, underflow_code):
    """The fitted value marked as one-unit tolerant, or None where an error of
    one unit could change the fitted scale, overflow or reach zero."""
    fits = [fit(value * Decimal(f), 18) for f in ("1", "0.99999999999999999999", "1.00000000000000000001")]
    if None in fits or len({f[2] for f in fits}) > 1 or len({f[1] <= 1 for f in fits}) > 1:
        return None
    text, magnitude, _ = fits[0]
    if magnitude == 0:
        return text, underflow_code
    return "~" + text, 0


def high_precision(operation):
    with localcontext() as ctx:
        ctx.prec = 60
        return operation()


def random_exp_argument():
    operand = Operand(rng.random() < 0.5, rng.randint(0, 20), 0)
    operand.magnitude = rng.randint(0, 44 * 10**operand.scale)
    return operand


def exponential(x):
    if x.value > 43:
        return "null", OVERFLOW
    if x.value < -42:
        return "0.00", UNDERFLOW
    return approximate(high_precision(lambda: x.value.exp()), UNDERFLOW)


def logarithm(x):
    if x.magnitude == 0 or x.negative:
        return "null", LOGARITHM
    return approximate(high_precision(lambda: x.value.ln()), 0)


def power(a, b):
    if a.magnitude == 0:
        return ("0.00", 0) if b.magnitude and not b.negative else ("null", ZERO_POWER)
    integral = b.magnitude % 10**b.scale == 0
    if a.negative and not integral:
        return "null", LOGARITHM
    n = b.magnitude // 10**b.scale
    if integral and not b.negative and a.magnitude.bit_length() * n <= 255:
        text, code = fitted(exact(lambda: a.value**n), a.scale * n)
        if code == 0 and Decimal(text) == 0:
            code = UNDERFLOW
        return text, code
    exponent = high_precision(lambda: b.value * abs(a.value).ln())
    if exponent > 43:
        return "null", OVERFLOW
    value = high_precision(lambda: abs(a.value) ** b.value)
    if a.negative and n % 2:
        value = -value
    return approximate(value, UNDERFLOW)


def random_power_operands():
    choice = rng.random()
    if choice < 0.4:  # small integral exponents: exact
        return random_operand(rng.choice(["normal", "short"])), integral_exponent(0, 4)
    if choice < 0.6:  # negative integral exponents through the reciprocal
        base = Operand(rng.random() < 0.5, rng.randint(0, 6), rng.randint(1, 10**7))
        return base, integral_exponent(1, 5, negative=True)
    base = Operand(False, rng.randint(0, 10), rng.randint(1, 10**11))
    scale = rng.randint(1, 6)
    return base, Operand(rng.random() < 0.5, scale, rng.randint(1, 4 * 10**scale))


def integral_exponent(low, high, negative=False):
    scale = rng.choice([0, 0, 1, 2])
    return Operand(negative, scale, rng.randint(low, high) * 10**scale)


def keep_bounded_exponent(a, b):
    """Keeps exp(b ln a) clear of the +43 / -42 limits, where the 23-decimal
    logarithm decides."""
    if a.magnitude == 0 or a.negative:
        return True
    y = high_precision(lambda: b.value * a.value.ln())
    return abs(y - 43) > Decimal("1e-10") and abs(y + 42) > Decimal("1e-10") and y > -41


def to_double(a):
    return float(a.value).hex(), 0


def random_double():
    choice = rng.random()
    if choice < 0.1:
        return rng.choice([0.0, 1.5, -0.1, 5e-19, 4e-19, 2.0**63, 2.0**63 - 1024, 1e-20, 123.456])
    return rng.choice([-1, 1]) * 10 ** rng.uniform(-19, 19.5)


def from_double(x):
    if x == 0:
        return "0.00", 0
    a = abs(x)
    if not a >= 5e-19 or a >= 2.0**63:
        return "null", RANGE
    places = 18
    while places > 0 and not a * float(10**places) < 2.0**63:
        places -= 1
    y = a * float(10**places)
    whole = math.floor(y)
    return text_of(x < 0, places, int(whole) + (1 if y - whole >= 0.5 else 0)), 0


def main():
    binary = {
        "add": add, "sub": subtract, "mul": multiply,
        "mulround": multiply_at_scale(ROUND_HALF_UP), "multrunc": multiply_at_scale(ROUND_DOWN),
        "div": divide, "divround": divide_at_scale(ROUND_HALF_UP),
        "divtrunc": divide_at_scale(ROUND_DOWN), "mod": modulo,
        "cmp": compare, "min": minimum, "max": maximum,
    }
    lines = []
    for name, operation in binary.items():
        for _ in range(CASES_PER_OPERATION):
            a, b = random_operand(), random_operand()
            if name.startswith("mul") and rng.random() < 0.5:
                a.scale, b.scale = rng.randint(0, 12), rng.randint(0, 12)
            lines.append((name, a.text(), b.text()) + operation(a, b))
    for name, rounding in (("round", ROUND_HALF_UP), ("trunc", ROUND_DOWN)):
        for _ in range(CASES_PER_OPERATION):
            a, places = random_operand(), rng.randint(0, 19)
            lines.append((name, a.text(), str(places)) + round_to(rounding)(a, places))
    for name, operation, argument in (("exp", exponential, random_exp_argument),
                                      ("ln", logarithm, random_operand)):
        count = 0
        while count < CASES_PER_OPERATION:
            x = argument()
            expected = operation(x)
            if expected is not None:
                lines.append((name, x.text(), "-") + expected)
                count += 1
    count = 0
    while count < CASES_PER_OPERATION:
        a, b = random_power_operands()
        if not keep_bounded_exponent(a, b):
            continue
        expected = power(a, b)
        if expected is not None:
            lines.append(("pow", a.text(), b.text()) + expected)
            count += 1
    for _ in range(CASES_PER_OPERATION):
        a = random_operand(rng.choice(["normal", "normal", "wide"]))
        lines.append(("todouble", a.text(), "-") + to_double(a))
    for _ in range(CASES_PER_OPERATION):
        x = random_double()
        lines.append(("fromdouble", x.hex(), "-") + from_double(x))
    for line in lines:
        print("\t".join(str(part) for part in line))


if __name__ == "__main__":
    main()
