#!/usr/bin/env python3
"""Prints each figure of a Google Benchmark run beside its budget and exits 1 when one is missed.

Usage: bench_budgets.py link|log|traffic RESULT.json (the run's --benchmark_out, JSON).
The other benchmarks print their own figures and budgets and exit 1 themselves.
"""
import json
import sys


def runs(path):
    """The runs by name: the median of repeated ones, else the run itself."""
    found = {}
    for b in json.load(open(path, encoding="utf-8"))["benchmarks"]:
        name = b["run_name"].split("/")[0]
        if b.get("error_occurred"):
            found[name] = {"error": b.get("error_message", "failed")}
        elif b["run_type"] == "aggregate" and b.get("aggregate_name") == "median":
            found[name] = b
        elif b["run_type"] == "iteration":
            found.setdefault(name + ("/errorsOnly" if "errorsOnly:1" in b["run_name"] else ""), b)
    return found


def ms(b, key="real_time"):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b[key] * scale


# (figure, how it is read from the run, budget, unit): a figure must stay at or below its budget.
BUDGETS = {
    "link": [
        ("ReadTable(16) paced at 9600 baud ÷ wire", "BM_ReadTable16_Paced9600", lambda b: b["ratio_to_wire"], 1.05, "×"),
        ("ReadTable(16) unpaced, median", "BM_ReadTable16_Unpaced", lambda b: b["median_ms"], 1.0, "ms"),
        ("configuration read paced ÷ wire", "BM_ConfigurationRead_Paced9600", lambda b: b["ratio_to_wire"], 1.10, "×"),
        ("parameter write with read-backs ÷ wire", "BM_ParameterWriteVerified_Paced9600",
         lambda b: b["ratio_to_wire"], 1.10, "×"),
        ("quick search of an empty bus ÷ the physical bound", "BM_QuickSearch_EmptyBus9600",
         lambda b: b["ratio"], 1.5, "×"),
        ("quick search with one station measured ÷ the physical bound", "BM_QuickSearch_OneStation9600",
         lambda b: b["ratio"], 1.5, "×"),
    ],
    "log": [
        ("a line added to a log of 100,000", "BM_AppendLine_100k", lambda b: ms(b), 1.0, "ms"),
        ("the same, the file changed under it", "BM_AppendLine_100k_ChangedUnderUs", lambda b: ms(b), 1.0, "ms"),
    ],
    "traffic": [
        ("a line added to a full traffic window, CPU", "FullWindowAddsTransactionsAtTenASecond",
         lambda b: b["cpu_ms_per_line"], 1.0, "ms"),
        ("the same, errors only", "FullWindowAddsTransactionsAtTenASecond/errorsOnly",
         lambda b: b["cpu_ms_per_line"], 1.0, "ms"),
    ],
}


def main():
    kind, path = sys.argv[1], sys.argv[2]
    found = runs(path)
    missed = False
    for figure, name, read, budget, unit in BUDGETS[kind]:
        b = found.get(name)
        if b is None or "error" in b:
            print(f"{figure}: {'not run' if b is None else b['error']} (budget {budget:g} {unit}): FAILED")
            missed = True
            continue
        value = read(b)
        within = value <= budget
        missed |= not within
        print(f"{figure}: {value:.3f} {unit} (budget {budget:g} {unit}): {'within' if within else 'OVER BUDGET'}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
