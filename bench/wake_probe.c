/* wake_probe: how long this machine takes to start threads as the lister
 * starts its status readers: four in a row while the starting thread keeps
 * working. Each round comes after a pause, so that the other processors have
 * gone idle as they have when a listing begins. Measured: the time one
 * pthread_create takes, and the time from the first call until the first and
 * until the last of the four threads runs. On a virtual machine whose idle
 * processors halt, the last figure is mostly the host's delay in running
 * halted ones again; the parallel status reads gain less the longer it is.
 *   cc -O2 -o wake_probe wake_probe.c -lpthread        ./wake_probe [ROUNDS]
 * Prints one line: medians and 90th percentiles, in microseconds.
 */
#define _GNU_SOURCE
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

enum { THREADS = 4 };
static double started_at[THREADS];
static atomic_int running;

static void* note_start(void* slot) {
    started_at[(long)slot] = now_us();
    atomic_fetch_add(&running, 1);
    return NULL;
}

static int by_value(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static void print_quantiles(const char* what, double* values, int n) {
    qsort(values, n, sizeof *values, by_value);
    printf("%s %.0f us (90th percentile %.0f)", what, values[n / 2], values[n * 9 / 10]);
}

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? atoi(argv[1]) : 100;
    if (rounds < 1) return 2;
    double* create = malloc(rounds * sizeof *create);
    double* first = malloc(rounds * sizeof *first);
    double* last = malloc(rounds * sizeof *last);
    if (create == NULL || first == NULL || last == NULL) return 1;
    for (int i = 0; i < rounds; ++i) {
        usleep(2000);
        atomic_store(&running, 0);
        pthread_t threads[THREADS];
        const double before = now_us();
        for (long t = 0; t < THREADS; ++t) {
            if (pthread_create(&threads[t], NULL, note_start, (void*)t) != 0) return 1;
            if (t == 0) create[i] = now_us() - before;
        }
        /* Working meanwhile, as the lister's directory pass does. */
        while (atomic_load(&running) < THREADS) {
        }
        double earliest = started_at[0], latest = started_at[0];
        for (int t = 0; t < THREADS; ++t) {
            pthread_join(threads[t], NULL);
            if (started_at[t] < earliest) earliest = started_at[t];
            if (started_at[t] > latest) latest = started_at[t];
        }
        first[i] = earliest - before;
        last[i] = latest - before;
    }
    print_quantiles("thread start: pthread_create", create, rounds);
    print_quantiles(", the first of four running after", first, rounds);
    print_quantiles(", the last", last, rounds);
    putchar('\n');
    return 0;
}
