/* Public interface of the shipping conference report module for its host application. */
#ifndef NEXAR_MODULE_H
#define NEXAR_MODULE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Which database layer the host's open connection belongs to. */
enum NexarDbDriverKind {
    NEXAR_DB_EMBEDDED = 1, /* handle is a sqlite3* (the embedded ERP database) */
    NEXAR_DB_ODBC = 2      /* handle is an SQLHDBC, already connected */
};

/* The host's open connection, handed to DBSync as its second argument. The module adopts the
   handle without taking ownership: it never closes it. */
typedef struct NexarDbConnection {
    uint32_t struct_size; /* sizeof(NexarDbConnection), for forward compatibility */
    int32_t driver_kind;  /* a NexarDbDriverKind */
    void* native_handle;
} NexarDbConnection;

#if defined(_WIN32)
#define NEXAR_EXPORT __declspec(dllexport)
#else
#define NEXAR_EXPORT __attribute__((visibility("default")))
#endif

/* Adopts the host's connection (second argument, a NexarDbConnection*); first and third are
   ignored. */
NEXAR_EXPORT void DBSync(void* ignored1, void* connection, void* ignored3);
/* Opens the shipping conference report window; the first argument is ignored. */
NEXAR_EXPORT void Ex_F_RExpedicaoV2(void* ignored, unsigned char modal);
/* Releases the module's objects before the host unloads the library. */
NEXAR_EXPORT void LibExit(void);

#ifdef __cplusplus
}
#endif

#endif
