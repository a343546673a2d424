#!/usr/bin/env bash
# Plants one change at a time in a scratch copy of the tree and checks that a
# test suite fails on it: every rounding and narrowing point of the figures
# must be held by a test. A long run, not part of scripts/run-tests.sh:
#
#   bash scripts/mutations.sh
#
# The copy and its build live in build/mutations/; the build is made once and
# rebuilt incrementally per change. Every ctest suite runs except the long
# stress_random_user. Prints one row per change (each change's suite output
# stays in build/mutations/logs/) and exits non-zero if a change survives,
# does not apply (its text is not found exactly once) or does not build.
#
# Left out on purpose, since no input of this window tells them apart:
# - the first-period test against the text "1" made numeric, and the previous
#   period count formed without the double: the list holds only "1" to "12";
# - the extended products of steps 2 to 4 and the base income's product by N:
#   exact (or exact in extended and then rounded once) for counts up to 12;
# - the cumulative tax's extended difference and its narrowing via double:
#   equal to the plain double difference for every single taxable income
#   (checked over all of them);
# - the tax due's extended difference: two singles, whose difference either
#   is exact in double or lies too close to the larger one to reach a
#   rounding boundary;
# - the share's quotient narrowed straight to single: a product of two
#   singles over 100 never lies within half a double unit of a single
#   midpoint.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$root/build/mutations
src=$work/src
build=$work/build
jobs=${JOBS:-6}
export QT_QPA_PLATFORM=offscreen

# Replaces the one occurrence of OLD in FILE (relative to the copy) by NEW.
# Whitespace in OLD matches any whitespace, and none, so that a re-wrapped
# line still matches.
edit() {
  perl -e '
    my ($path, $old, $new) = @ARGV;
    open my $in, "<:raw", $path or die "$path: $!\n";
    my $text = do { local $/; <$in> };
    close $in;
    (my $squeezed = $old) =~ s/\s+//g;
    my $pattern = join "\\s*", map { quotemeta } split //, $squeezed;
    my @found;
    push @found, [$-[0], $+[0]] while $text =~ /$pattern/g;
    die "$path: " . scalar(@found) . " matches for \"$old\"\n" unless @found == 1;
    substr($text, $found[0][0], $found[0][1] - $found[0][0]) = $new;
    open my $out, ">:raw", $path or die "$path: $!\n";
    print $out $text;
    close $out;
  ' "$src/$1" "$2" "$3" || echo "$1" >>"$work/not-applied"
}

# One function per change; the names say what is planted.
withholding_extended_as_double() {
  edit calculator/withholding.cpp 'using extended = long double;' 'using extended = double;'
}
handlers_extended_as_double() {
  edit calculator/handlers.cpp 'using extended = long double;' 'using extended = double;'
}
bracket_from_double_taxable_income() {
  edit calculator/withholding.h 'int select_bracket(float taxable_income);' 'int select_bracket(double taxable_income);'
  edit calculator/withholding.cpp 'int select_bracket(float taxable_income)' 'int select_bracket(double taxable_income)'
  edit calculator/withholding.cpp 'bracket_table[select_bracket(s.taxable_income)]' \
    'bracket_table[select_bracket(static_cast<double>(extended{base_income} - extended{cumulative_deduction}))]'
}
cumulative_boxes_from_double_after_calculation() {
  edit calculator/withholding.cpp 'return float_to_text(to_float(static_cast<double>(product)));' \
    'return double_to_text(static_cast<double>(product));'
}
monthly_base_difference_in_double() {
  edit calculator/withholding.cpp \
    'extended{s.monthly_salary} - extended{s.monthly_insurance} - extended{s.basic_deduction}' \
    'double{s.monthly_salary} - double{s.monthly_insurance} - double{s.basic_deduction}'
}
monthly_base_kept_extended() {
  edit calculator/withholding.cpp 'const double monthly_base = static_cast<double>(' \
    'const extended monthly_base = static_cast<extended>('
}
base_income_rounded_to_single() {
  edit calculator/withholding.cpp 'const double base_income =' 'const float base_income ='
}
taxable_income_difference_in_double() {
  edit calculator/withholding.cpp \
    'to_float(static_cast<double>(extended{base_income} - extended{cumulative_deduction}))' \
    'to_float(base_income - static_cast<double>(cumulative_deduction))'
}
taxable_income_straight_to_single() {
  edit calculator/withholding.cpp \
    'to_float(static_cast<double>(extended{base_income} - extended{cumulative_deduction}))' \
    'static_cast<float>(extended{base_income} - extended{cumulative_deduction})'
}
net_pay_difference_in_double() {
  edit calculator/handlers.cpp \
    'extended{s.monthly_salary} - extended{s.monthly_insurance} - extended{s.tax_due}' \
    'double{s.monthly_salary} - double{s.monthly_insurance} - double{s.tax_due}'
}
net_pay_straight_to_single() {
  edit calculator/handlers.cpp \
    's.net_pay = to_float(static_cast<double>(extended{s.monthly_salary} - extended{s.monthly_insurance} - extended{s.tax_due}));' \
    's.net_pay = static_cast<float>(extended{s.monthly_salary} - extended{s.monthly_insurance} - extended{s.tax_due});'
}
cumulative_field_product_rounded_to_single() {
  edit calculator/handlers.cpp \
    'double_to_text(static_cast<double>(monthly_amount) * static_cast<double>(period_count))' \
    'double_to_text(static_cast<float>(static_cast<double>(monthly_amount) * static_cast<double>(period_count)))'
}
share_not_read_back_from_its_box() {
  edit calculator/handlers.cpp 'const float shown_share = to_float(' 'const float shown_share = share; (void)to_float('
}
share_quotient_in_single() {
  edit calculator/handlers.cpp 'const float share = to_float(product / 100.0);' \
    'const float share = static_cast<float>(product) / 100.0f;'
}
text_read_straight_to_single() {
  edit calculator/text_to_number.cpp \
    'return to_float(ascii ? text_to_double(text) : text_to_double(normalize_fullwidth_text(text)));' \
    'return ascii ? std::strtof(std::string(text).c_str(), nullptr) : to_float(text_to_double(normalize_fullwidth_text(text)));'
}
double_text_rounded_once() {
  # Without the rounding to 17 digits the 13-digit rounding sees the exact value.
  edit calculator/number_to_text.cpp 'out.digits = integer + (round_up ? 1 : 0);' 'out.digits = integer;'
}

mutations=(
  withholding_extended_as_double
  handlers_extended_as_double
  bracket_from_double_taxable_income
  cumulative_boxes_from_double_after_calculation
  monthly_base_difference_in_double
  monthly_base_kept_extended
  base_income_rounded_to_single
  taxable_income_difference_in_double
  taxable_income_straight_to_single
  net_pay_difference_in_double
  net_pay_straight_to_single
  cumulative_field_product_rounded_to_single
  share_not_read_back_from_its_box
  share_quotient_in_single
  text_read_straight_to_single
  double_text_rounded_once
)

# The tree as it stands (tracked files, with uncommitted edits), copied once.
copy_tree() {
  rm -rf "$src"
  mkdir -p "$src"
  git ls-files -z | (cd "$root" && xargs -0 cp --parents -t "$src")
}
# Puts back the files a change touched (every change stays in calculator/);
# the rest of the copy stays, so the build stays incremental.
restore_tree() {
  for f in calculator/*; do
    cmp -s "$root/$f" "$src/$f" || cp "$root/$f" "$src/$f"
  done
}

# Runs the suites (their output goes to logs/NAME.log); prints the failed
# ones, or nothing.
run_suites() {
  rm -f "$build/Testing/Temporary/LastTestsFailed.log"
  if ctest --test-dir "$build" -j "$jobs" -E '^stress_random_user$' --timeout 300 --output-on-failure \
    >"$work/logs/$1.log" 2>&1; then
    return 0
  fi
  if [ -f "$build/Testing/Temporary/LastTestsFailed.log" ]; then
    cut -d: -f2 "$build/Testing/Temporary/LastTestsFailed.log" | tr '\n' ' '
  else
    echo "(ctest failed to run)"
  fi
}

bash scripts/install-deps.sh
copy_tree
rm -rf "$work/logs"
mkdir -p "$work/logs"
cmake -S "$src" -B "$build" -G Ninja >/dev/null
echo "== unchanged tree =="
cmake --build "$build" -j "$jobs" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
failed=$(run_suites unchanged)
if [ -n "$failed" ]; then
  echo "the unchanged tree already fails: $failed" >&2
  exit 1
fi

problems=0
rows=()
for m in "${mutations[@]}"; do
  restore_tree
  echo "== $m =="
  rm -f "$work/not-applied"
  out=$("$m" 2>&1) || true
  if [ -f "$work/not-applied" ]; then
    rows+=("$(printf '%-48s %s' "$m" "ERROR: not applied: $out")")
    problems=$((problems + 1))
    continue
  fi
  if ! cmake --build "$build" -j "$jobs" >"$work/build.log" 2>&1; then
    rows+=("$(printf '%-48s %s' "$m" "ERROR: does not build (see $work/build.log)")")
    cp "$work/build.log" "$work/build-$m.log"
    problems=$((problems + 1))
    continue
  fi
  failed=$(run_suites "$m")
  if [ -n "$failed" ]; then
    rows+=("$(printf '%-48s %s' "$m" "caught by: $failed")")
  else
    rows+=("$(printf '%-48s %s' "$m" "SURVIVED")")
    problems=$((problems + 1))
  fi
done
restore_tree
cmake --build "$build" -j "$jobs" >"$work/build.log" 2>&1 || true

echo
printf '%-48s %s\n' "planted change" "result"
printf '%s\n' "${rows[@]}"
echo
if [ "$problems" -ne 0 ]; then
  echo "$problems of ${#mutations[@]} changes not caught by a suite" >&2
  exit 1
fi
echo "all ${#mutations[@]} changes caught"
