#!/usr/bin/env python3
"""Writes circulars/data/fixed_rows.tsv: the 255 circulars and notifications
published after the index files were made (kind, id, heading, file, date, sender).

Deterministic; run from the repository root:  python3 tools/fixed-rows/make.py
"""
import datetime as dt
import random

rng = random.Random(20170411)
rows = []

SUBJECTS_C = [
    "Clarification on applicability of section 10(23C) to educational institutions",
    "Extension of due date for filing of returns of income for the assessment year {ay}",
    "Condonation of delay in filing Form No. 10 under section 11(2) of the Income-tax Act, 1961",
    "Guidelines for compulsory selection of returns for complete scrutiny during the financial year {fy}",
    "Monetary limits for filing of appeals by the Department before the Income Tax Appellate Tribunal – revision",
    "Procedure for processing of returns where refund is due – instructions to Assessing Officers",
    "Clarification regarding taxability of income earned by a foreign portfolio investor",
    "Issue of certificates of tax deducted at source in Form No. 16A downloaded from the TRACES portal",
    "Income Declaration Scheme, 2016 – clarifications on the questions raised by the stakeholders",
    "Interest on delayed refunds under section 244A – uniform practice in the field",
    "Tax treatment of income from transfer of unlisted shares – clarification",
    "Processing of applications for registration of charitable trusts – time limits",
    "Amendment in the guidelines for stay of demand at the first appeal stage",
    "Applicability of the provisions of section 40(a)(ia) on payments made to non-residents",
    "Determination of residency of a company on the basis of its place of effective management",
]
SUBJECTS_N = [
    "Income-tax (Amendment) Rules, {year} – insertion of rule {rule}",
    "Exemption under section 10(46) to the {body}",
    "Notification of the Cost Inflation Index for the financial year {fy}",
    "Approval under section 35(1)(ii) to the {body} in the category of research association",
    "Specified date for the purposes of section 139AA – linking of Aadhaar with PAN",
    "Central Board of Direct Taxes notifies the Protocol amending the Double Taxation Avoidance Agreement with {country}",
    "Notified zero coupon bond under section 2(48) issued by the {body}",
    "Appointment of the Tax Recovery Officer for the jurisdiction of {city}",
    "Amendment of Form No. {form} prescribed under rule {rule}",
    "Safe harbour rules for international transactions – amendment of rule 10TD",
    "Constitution of the Dispute Resolution Panel at {city}",
]
BODIES = ["National Housing Bank", "Indian Council of Medical Research", "Rural Electrification Corporation Limited",
          "Housing and Urban Development Corporation", "Indian Institute of Science, Bengaluru",
          "Export-Import Bank of India", "Central Silk Board", "National Thermal Power Corporation"]
COUNTRIES = ["Cyprus", "Mauritius", "Singapore", "Korea", "Japan", "Belgium", "Israel"]
CITIES = ["Mumbai", "Delhi", "Chennai", "Kolkata", "Ahmedabad", "Pune", "Hyderabad", "Bengaluru"]


def fmt(d):
    return d.strftime("%d/%m/%Y")


def dates_in_order(start, end, n):
    span = (end - start).days
    pts = sorted({0, span} | set(rng.sample(range(1, span), n - 2)))
    while len(pts) < n:
        pts = sorted(set(pts) | {rng.randrange(1, span)})
    return [start + dt.timedelta(days=p) for p in pts]


def circ_heading(i, d):
    s = rng.choice(SUBJECTS_C).format(ay="2016-17" if d.year < 2017 else "2017-18",
                                      fy="2016-17" if d.month >= 4 else "2015-16")
    return "Circular No. {}/{} [F.No. {}/{}/{}-ITA-I] – {}".format(i, d.year, rng.randint(200, 500),
                                                                    rng.randint(1, 99), d.year, s)


def notif_heading(i, d):
    s = rng.choice(SUBJECTS_N).format(year=d.year, rule=rng.choice(["11UA", "114B", "12AB", "2DA", "37BC"]),
                                      body=rng.choice(BODIES), fy="2016-17" if d.month >= 4 else "2015-16",
                                      country=rng.choice(COUNTRIES), city=rng.choice(CITIES),
                                      form=rng.choice(["3CEB", "15CA", "49A", "10BB", "61A"]))
    return "Notification No. {}/{} [F.No. {}/{}/{}-TPL] – {}".format(i, d.year, rng.randint(140, 370),
                                                                       rng.randint(1, 99), d.year, s)


LONG_TAIL = (" – read with the provisions of the Finance Act and the rules made thereunder, as amended from time to"
             " time, including the transitional provisions")

# Circulars 9186..9189 (loader) and 9190..9254 (added), in date order.
c1 = dates_in_order(dt.date(2015, 10, 6), dt.date(2015, 11, 27), 4)
c2 = dates_in_order(dt.date(2015, 12, 2), dt.date(2017, 3, 24), 63) + [dt.date(2017, 4, 3), dt.date(2017, 4, 11)]
for k, d in enumerate(c1):
    rows.append(["C", 9186 + k, circ_heading(17 + k, d), d, "load"])
for k, d in enumerate(c2):
    rows.append(["C", 9190 + k, circ_heading(21 + k if d.year == 2015 else k + 1, d), d, "add"])

# Notifications 9150..9159 (loader), 9160..9233 in date order, 9234..9335 largely newest first.
n1 = dates_in_order(dt.date(2015, 10, 29), dt.date(2015, 12, 16), 10)
n2 = dates_in_order(dt.date(2015, 12, 18), dt.date(2016, 7, 26), 74)
n3 = dates_in_order(dt.date(2016, 8, 2), dt.date(2017, 4, 5), 102)[::-1]
# 9234 comes a little before the two newest; a few neighbours swap places.
n3[0], n3[1], n3[2] = n3[2], n3[0], n3[0]
n3[1] = n3[2] = dt.date(2017, 4, 5)
for j in (20, 47, 75):
    n3[j], n3[j + 1] = n3[j + 1], n3[j]
n3[-1] = dt.date(2016, 8, 2)
for k, d in enumerate(n1):
    rows.append(["N", 9150 + k, notif_heading(86 + k, d), d, "load"])
for k, d in enumerate(n2):
    rows.append(["N", 9160 + k, notif_heading(k + 1, d), d, "add"])
for k, d in enumerate(n3):
    rows.append(["N", 9234 + k, notif_heading(k + 1, d), d, "add"])

by_id = {(r[0], r[1]): r for r in rows}
# The telling rows.
by_id[("C", 9186)][2] = "[F. No. 279/Misc./140/2015-ITJ]-16/2015"
by_id[("C", 9186)][3] = dt.date(2015, 10, 6)
by_id[("C", 9190)][2] = ("INCOME-TAX  DEDUCTION  FROM SALARIES  DURING  THE FINANCIAL  YEAR  2015-16  UNDER  SECTION  192"
                         "  OF  THE INCOME-TAX ACT, 1961")
by_id[("C", 9192)][2] = ("Allowability of employer\u2019s contribution to funds for the welfare of employees in terms of "
                         "section 43B(b) of the Income Tax Act")
by_id[("C", 9252)][2] = "Order u/s 119(2)(a) of the Income Tax Act,1961"
by_id[("C", 9252)][3] = dt.date(2017, 3, 24)
by_id[("N", 9150)][2] = "Notification No. 86/2015 [F. No. 500/1/2014-APA-II] "
by_id[("N", 9335)][2] = "[Notification No. 64/2016 (F.No.203/38/2015/ITA-II)]"
# Five circular headings over 200 characters (201 to 216).
for cid, length in zip((9194, 9203, 9217, 9230, 9241), (201, 204, 209, 213, 216)):
    h = by_id[("C", cid)][2]
    h = (h + LONG_TAIL)[:length]
    by_id[("C", cid)][2] = h.rstrip() + "x" * (length - len(h.rstrip()))
# 26 headings end in a space: 9150 and 25 others.
spaced = [r for r in rows if r[2].endswith(" ")]
for r in rng.sample([r for r in rows if not r[2].endswith(" ") and (r[0], r[1]) not in
                     {("C", 9186), ("C", 9190), ("C", 9192), ("C", 9252), ("N", 9335),
                      ("C", 9194), ("C", 9203), ("C", 9217), ("C", 9230), ("C", 9241)}], 26 - len(spaced)):
    r[2] = r[2] + " "

# Checks of what the readers rely on.
assert len(rows) == 255
assert sum(1 for r in rows if r[2].endswith(" ")) == 26
assert not any("'" in r[2] or "\\" in r[2] or "|" in r[2] or "\t" in r[2] for r in rows)
assert sorted(len(r[2]) for r in rows if len(r[2]) > 200) == [201, 204, 209, 213, 216]
cdates = [r[3] for r in rows if r[0] == "C"]
assert cdates == sorted(cdates) and cdates[-1] == dt.date(2017, 4, 11)
assert max(r[3] for r in rows if r[0] == "N") == dt.date(2017, 4, 5)
assert by_id[("N", 9235)][3] == by_id[("N", 9236)][3] == dt.date(2017, 4, 5)
assert by_id[("N", 9335)][3] == dt.date(2016, 8, 2)
assert by_id[("C", 9254)][3] == dt.date(2017, 4, 11)

with open("circulars/data/fixed_rows.tsv", "w", encoding="utf-8", newline="\n") as f:
    f.write("# kind\tid\theading\tfile\tdate\tsender\n")
    for kind, rid, heading, d, sender in rows:
        frm = "C-%d" % (rid - 456) if kind == "C" else "N-%d" % (rid - 37)
        f.write("\t".join([kind, str(rid), heading, frm, fmt(d), sender]) + "\n")
print("wrote", len(rows), "rows")
