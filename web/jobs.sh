# Sourced by the web scripts: how many compile jobs to run. As tools/setup.sh does: one per
# core, but no more than one per 1.5 GiB of available memory; CLASSACT_WEB_JOBS (or
# CLASSACT_JOBS) sets the number.
web_jobs() {
  local jobs="${CLASSACT_WEB_JOBS:-${CLASSACT_JOBS:-}}"
  if [ -z "$jobs" ]; then
    local cores avail_kb by_memory
    cores="$(nproc)"
    avail_kb="$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)"
    by_memory=$((avail_kb / (1536 * 1024)))
    jobs=$((cores < by_memory ? cores : by_memory))
  fi
  ((jobs >= 1)) || jobs=1
  echo "$jobs"
}
