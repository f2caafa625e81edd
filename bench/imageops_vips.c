/* The libvips side of bench/imageops_vips.sh: loads a picture into memory once, then times
 * each operation in the process, from the in-memory picture to an in-memory result, so that
 * neither program start-up nor file access is counted. Operation caching is off and vips runs
 * on one thread. Prints "name milliseconds" lines (best of five runs).
 *
 *   imageops_vips PICTURE
 */
#include <stdio.h>
#include <time.h>
#include <vips/vips.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

enum op { RESIZE_LINEAR, RESIZE_LANCZOS3, ROT90, SHARPEN, LINEAR, OP_COUNT };
static const char* const names[OP_COUNT] = {"resize_linear", "resize_lanczos3", "rot90",
                                            "sharpen", "linear"};

static int run(enum op which, VipsImage* in, VipsImage** out) {
    const double scale = 1024.0 / in->Xsize;
    switch (which) {
        case RESIZE_LINEAR:
            return vips_resize(in, out, scale, "kernel", VIPS_KERNEL_LINEAR, NULL);
        case RESIZE_LANCZOS3:
            return vips_resize(in, out, scale, "kernel", VIPS_KERNEL_LANCZOS3, NULL);
        case ROT90:
            return vips_rot(in, out, VIPS_ANGLE_D90, NULL);
        case SHARPEN:
            return vips_sharpen(in, out, NULL);
        case LINEAR: {
            double a = 1.0, b = 26.0;
            return vips_linear(in, out, &a, &b, 1, "uchar", TRUE, NULL);
        }
        default:
            return -1;
    }
}

int main(int argc, char** argv) {
    if (VIPS_INIT(argv[0])) vips_error_exit(NULL);
    if (argc != 2) {
        fprintf(stderr, "usage: %s PICTURE\n", argv[0]);
        return 2;
    }
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    VipsImage* file = vips_image_new_from_file(argv[1], NULL);
    if (!file) vips_error_exit(NULL);
    VipsImage* in = vips_image_copy_memory(file);
    g_object_unref(file);
    if (!in) vips_error_exit(NULL);
    for (int i = 0; i < OP_COUNT; ++i) {
        double best = -1;
        for (int rep = 0; rep < 5; ++rep) {
            const double start = now_ms();
            VipsImage* out = NULL;
            if (run((enum op)i, in, &out)) vips_error_exit(NULL);
            VipsImage* done = vips_image_copy_memory(out); /* evaluates the whole result */
            const double ms = now_ms() - start;
            if (!done) vips_error_exit(NULL);
            g_object_unref(done);
            g_object_unref(out);
            if (best < 0 || ms < best) best = ms;
        }
        printf("%s %.1f\n", names[i], best);
    }
    g_object_unref(in);
    vips_shutdown();
    return 0;
}
